// Detection over a real pseudo-terminal, a scripted terminal answering the two
// information queries and the handshake with the fuzzer's bytes. Whatever it
// answers, a terminal found has values a real module can have, and a terminal
// not found leaves the port closed. Each run takes up to a few seconds: the
// link waits for replies as it would on a real line.
#include "FuzzSupport.h"
#include "TestSupport.h"

#include "link/DevLink.h"
#include "link/TerminalInfoText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const QByteArray firstReply = input.Take(input.Word() % 2100);
    const QByteArray secondReply = input.Take(input.Word() % 2100);
    const QByteArray handshakeAnswer = input.Rest();

    ScriptedPeer peer;
    CDevLink link;
    RecordingSink sink;
    link.SetTrafficSink(&sink);
    peer.Expect(InfoQueryPacket(), firstReply);
    peer.Expect(InfoQueryPacket(), secondReply);
    peer.Expect(Hex("FD 00 00 00 DD CC BB AA"), handshakeAnswer);
    const bool found = link.Open({115200, peer.DevicePath()});
    FUZZ_CHECK(found == link.IsConnected());
    if (!found) {
        return 0;
    }
    const CDevInfo& info = link.Info();
    if (info.legacyTerminal == 0) {
        FUZZ_CHECK(info.width >= 1 && info.width <= protocol::kMaxScreenSide);
        FUZZ_CHECK(info.height >= 1 && info.height <= protocol::kMaxScreenSide);
        FUZZ_CHECK(info.maxPictures >= 0 && info.maxPictures <= protocol::kMaxPictureSlots);
        FUZZ_CHECK(info.bitsPixel == 16 || info.bitsPixel == 24);
        FUZZ_CHECK(link.ReadAttempts() >= 0 && link.ReadAttempts() <= kMaxDelayTimeMs / CDevLink::kDefaultPollIntervalMs);
    } else {
        FUZZ_CHECK(info.width == 0 && info.height == 0 && info.maxPictures == 0 && info.versionText.isEmpty());
        FUZZ_CHECK(handshakeAnswer.startsWith(Hex("FD")));
    }
    link.Disconnect();
    return 0;
}
