#pragma once

/// Lets the game camera follow how the device is held: the display's orientation as the window system reports it,
/// and, where it reports none (a desktop display showing the phone form), the window's shape.
void UseDeviceOrientation();
