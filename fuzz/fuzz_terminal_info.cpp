// The information reply text as a terminal could send it: whatever the text, a
// reply that is accepted leaves values a real module can have.
#include "FuzzSupport.h"

#include "link/DevInfo.h"
#include "link/Protocol.h"
#include "link/TerminalInfoText.h"
#include "link/TerminalText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > size_t(protocol::kInfoReplyMaxLength - 3)) {
        return 0;
    }
    const QString text = DecodeTerminalText(reinterpret_cast<const char*>(data), int(size));
    CDevInfo info;
    int delayTimeMs = -1;
    QStringList notes;
    const bool accepted = ParseTerminalInfo(text, 9600, info, delayTimeMs, &notes);
    if (!accepted) {
        return 0;
    }
    FUZZ_CHECK(info.width >= 1 && info.width <= protocol::kMaxScreenSide);
    FUZZ_CHECK(info.height >= 1 && info.height <= protocol::kMaxScreenSide);
    FUZZ_CHECK(info.maxPictures >= 0 && info.maxPictures <= protocol::kMaxPictureSlots);
    FUZZ_CHECK(info.bitsPixel == 16 || info.bitsPixel == 24);
    FUZZ_CHECK(info.pixelFormat == (info.bitsPixel == 16 ? QImage::Format_RGB16 : QImage::Format_BGR888));
    FUZZ_CHECK(delayTimeMs >= 0 && delayTimeMs <= kMaxDelayTimeMs);
    FUZZ_CHECK(info.hardFont == 0 || info.hardFont == 1);
    FUZZ_CHECK(info.cmdSizeField == 0 || info.cmdSizeField == 1);
    FUZZ_CHECK(info.versionText.size() <= 128);
    return 0;
}
