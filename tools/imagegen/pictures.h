#pragma once

#include <QImage>
#include <QVector>

// Every picture of the client, drawn at its final size.

QImage logoPicture(); // 124 x 124, the brand tile
QImage aboutIcon(); // 32 x 32
QImage helpIcon(); // 32 x 32
QImage settingsIcon(int size); // gear: 62 for the settings button, 32 for the menu
QImage serverIcon(); // 32 x 32
QImage loginBanner(); // 642 x 442
QImage quietBanner(); // 642 x 442
QImage coverBanner(); // 287 x 63, opaque white
QImage folderIcon(); // 32 x 32
QImage badgePicture(); // 18 x 18, round, fully opaque or fully transparent pixels only

// The "please wait" spinner, 48 x 48 on white, one image per frame of the loop.
constexpr int spinnerFrameCount = 12;
QVector<QImage> spinnerFrames();
