#pragma once

#include "pictures/DecodeBudget.h"
#include "pictures/FittedPicture.h"

#include <QByteArrayList>
#include <QImage>
#include <QString>

class QIODevice;

// The decoder formats ("png", "jpeg", …) of the types the picture open dialog
// offers; only these ever read a file. Built once, on first use.
const QByteArrayList& OfferedDecoderFormats();

// Decodes a picture from a device positioned at its start. The decoder that the
// name's extension suggests is tried first, then the offered decoders by content.
// The orientation stored in the file is applied unless fit.applyOrientation is off.
// A JPEG larger than it will be drawn under fit is decoded at reduced size. A
// picture whose decoded pixels would exceed the decoders' allocation limit is
// refused before any pixel is read. On failure the image is null and failure holds
// the reason in words for the user (too large, damaged or incomplete, not a
// picture type we read). The decoded pixels are counted in the process's decode
// budget (waiting for their turn) until held is released or destroyed. Any
// thread; one device per thread.
QImage DecodePicture(QIODevice& device, const QString& name, const PictureFit& fit, QString* failure,
                     CDecodeReservation& held);
