#pragma once

#include <QColor>

// The one palette every picture is drawn from; anything else is a tint or a blend of these.
namespace Palette {

inline const QColor deepBlue {0x1f, 0x4e, 0x79};
inline const QColor navy {0x15, 0x37, 0x58}; // dark end of the blue gradients
inline const QColor teal {0x2a, 0x8c, 0x9e};
inline const QColor paleTeal {0x8f, 0xd3, 0xdd}; // teal as it reads on the dark gradients
inline const QColor mist {0xe8, 0xee, 0xf4}; // light grey-blue
inline const QColor white {0xff, 0xff, 0xff};
inline const QColor accent {0xf2, 0xa9, 0x3b}; // amber, used sparingly

} // namespace Palette
