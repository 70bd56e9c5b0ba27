#pragma once

#include <QImage>

// Reduces an opaque picture to 16-bit 5-6-5 by error diffusion (Floyd–Steinberg,
// serpentine rows), so gradients keep their average colour instead of banding.
// A pixel whose colour 5-6-5 holds exactly keeps that colour and takes no error
// from its neighbours, so flat areas, colour bars and text in such colours come
// out byte-identical to plain conversion. A null image when no image can be made.
QImage DitherTo565(const QImage& source);

// Reduces an opaque picture to 16-bit 5-6-5 with an 8 x 8 Bayer pattern: each
// channel goes to the level above or below by comparing its distance between
// the two with the pattern's threshold for the pixel's place, so the result
// depends only on the pixel and its place and is the same on every run. A
// channel value 5 or 6 bits hold exactly is kept. A null image when no image can be made.
QImage OrderedDitherTo565(const QImage& source);
