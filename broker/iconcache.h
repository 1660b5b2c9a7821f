#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>

// The icons of the list's rows, kept across rebuilds of the list. The view caches each picture it
// paints under its icon's own key: a new icon for the same picture at every rebuild would add a
// copy to that cache each time. An icon with the same picture (same size, same pixels) is handed
// out again instead; a changed picture gets a new icon. Holds a bounded number of icons.
class IconCache
{
public:
    // The icon of this picture, the one made earlier when there is one; null for a null image.
    QIcon icon(QImage image);
    // The icon of a picture file; null when the file cannot be read.
    QIcon iconOfFile(const QString &path);
    // The icons of one broker's lists are of no use for another's: a change of broker drops them.
    void useBroker(const QString &broker);
    int size() const { return icons.size(); }

    static constexpr int maxIcons = 512;

private:
    struct Entry
    {
        QSize size;
        QImage::Format format;
        QIcon icon;
    };
    QString currentBroker;
    QHash<quint64, Entry> icons; // by a digest of the picture's pixels
};
