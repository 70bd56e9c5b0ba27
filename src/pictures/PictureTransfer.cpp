/*
 * Wraps loading and sending a fitted picture with reports to the user. Opening turns any failure
 * into one message with the path, including an out-of-memory error thrown during decoding. Sending
 * converts the picture to the link's pixel format, passes the bytes to the device commands and, on
 * success, records the picture in the slot catalogue when there is one.
 */
#include "pictures/PictureTransfer.h"

#include "app/ResultReporter.h"
#include "link/DevCommands.h"
#include "link/SlotCatalogue.h"

#include <new>

#include <QCoreApplication>

namespace {

constexpr int kPictureSendFailed = 20561;

void ReportOpenFailure(IResultReporter& reporter, const QString& path, const QString& reason) {
    reporter.ShowResultText(
        ResultKind::Failure,
        QCoreApplication::translate("PictureTransfer", "打开图象文件错误 %1：%2").arg(path, reason));
}

} // namespace

std::optional<CFittedPicture> OpenFittedPicture(const QString& path, const PictureFit& fit, IResultReporter& reporter) {
    try {
        QString reason;
        std::optional<CFittedPicture> picture = LoadFittedPicture(path, fit, &reason);
        if (!picture) {
            ReportOpenFailure(
                reporter, path,
                reason.isEmpty() ? QCoreApplication::translate("PictureTransfer", "内存不足，无法合成图象") : reason);
        }
        return picture;
    } catch (const std::bad_alloc&) {
        ReportOpenFailure(reporter, path, QCoreApplication::translate("PictureTransfer", "内存不足"));
        return std::nullopt;
    }
}

bool SendFittedPicture(CFittedPicture& picture, const QString& path, int slot, CDevCommands& commands) {
    CDevLink& link = commands.Link();
    // These early returns report nothing.
    if (picture.status != 0 || picture.image.isNull() || !link.IsConnected()) {
        return false;
    }
    try {
        std::optional<QByteArray> bytes = GetPictureBytes(picture, link.Info().pixelFormat);
        if (bytes) {
            const bool ok =
                commands.SendPicture(reinterpret_cast<quint8*>(bytes->data()), int(bytes->size()), slot, path);
            if (ok && commands.SlotCatalogue() != nullptr) {
                commands.SlotCatalogue()->PictureStored(slot, picture.image, path);
            }
            return ok;
        }
    } catch (const std::bad_alloc&) {
        picture.status = CFittedPicture::kImagingError;
    }
    // Reached when the byte conversion gave nothing or memory ran out; a failed SendPicture has
    // already returned above without this report.
    commands.Reporter().ShowResultFormatted(ResultKind::Failure, kPictureSendFailed, path);
    return false;
}
