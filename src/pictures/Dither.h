#pragma once

#include <QImage>

// Reduces an opaque picture to 16-bit 5-6-5 by error diffusion (Floyd–Steinberg,
// serpentine rows), so gradients keep their average colour instead of banding.
// A pixel whose colour 5-6-5 holds exactly keeps that colour and takes no error
// from its neighbours, so flat areas, colour bars and text in such colours come
// out byte-identical to plain conversion. A null image when no image can be made.
QImage DitherTo565(const QImage& source);
