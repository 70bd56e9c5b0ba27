// The picture front end on any file: a file named like one of the picture types
// the open dialog offers, fitted to a terminal. It either fails with the
// decoder's reason or gives exactly the terminal's size and pixel format.
#include "FuzzSupport.h"

#include "pictures/AppImage.h"
#include "pictures/FittedPicture.h"

#include <QImageReader>

namespace {

CAppImage& Imaging() {
    static CAppImage* imaging = new CAppImage;
    return *imaging;
}

// The extensions the picture filter offers, each with its dot.
const QStringList& Extensions() {
    static const QStringList extensions = [] {
        QStringList list;
        for (const QByteArray& format : QImageReader::supportedImageFormats()) {
            const QString extension = QStringLiteral(".") + QString::fromLatin1(format);
            if (Imaging().IsPictureFile(QStringLiteral("picture") + extension)) {
                list.append(extension);
            }
        }
        return list;
    }();
    return extensions;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    FUZZ_CHECK(Imaging().Startup());
    // A smaller decode limit takes the same refusal path with a fraction of the
    // memory: at the program's 1 GiB most of the search went into clearing pages.
    QImageReader::setAllocationLimit(8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const quint8 choice = input.Byte();
    const quint8 shape = input.Byte();
    const QString extension = Extensions().isEmpty() ? QStringLiteral(".png") : Extensions()[choice % Extensions().size()];
    const QString path = fuzz::WriteScratchFile(QStringLiteral("picture") + extension, input.Rest());

    const bool wide = (shape & 1) != 0;
    const PictureFit fit{wide ? 320 : 240, wide ? 240 : 320,
                         (shape & 2) != 0 ? QImage::Format_BGR888 : QImage::Format_RGB16,
                         (shape & 4) != 0 ? kNoBackground : 0x00336699u, (shape & 8) != 0};
    QString error;
    const std::optional<CFittedPicture> picture = LoadFittedPicture(path, fit, &error);
    QFile::remove(path);
    if (!picture) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(picture->status == 0);
    FUZZ_CHECK(picture->image.size() == QSize(fit.width, fit.height));
    FUZZ_CHECK(picture->image.format() == fit.format);
    CFittedPicture copy = *picture;
    const std::optional<QByteArray> bytes = GetPictureBytes(copy, fit.format);
    FUZZ_CHECK(bytes && bytes->size() == qsizetype(fit.width) * fit.height * (fit.format == QImage::Format_RGB16 ? 2 : 3));
    return 0;
}
