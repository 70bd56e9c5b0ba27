// The simulator's side of the line fed whatever a host could send, at whatever
// times: the packet parser alone, then the whole terminal. Packets come out with
// a data length their layout allows, and the terminal keeps its screen and answers
// in whole replies.
#include "FuzzSupport.h"

#include "link/Protocol.h"
#include "sim/SimPacketParser.h"
#include "sim/SimTerminal.h"

namespace {

void FeedParser(fuzz::ByteReader& input, bool sizeField) {
    CSimPacketParser parser(sizeField);
    qint64 now = 0;
    while (!input.AtEnd()) {
        const quint8 byte = input.Byte();
        // Every 0xEE is followed by a time step, so the fuzzer can make gaps.
        if (byte == 0xEE) {
            now += input.Byte() * 8;
            parser.Expire(now);
            continue;
        }
        parser.Push(byte, now);
        while (parser.HasPacket()) {
            const SimPacket packet = parser.TakePacket();
            // A packet fits the host's 2000-byte buffer with its header and end marker.
            FUZZ_CHECK(packet.data.size() <= protocol::kPacketBufferSize - (sizeField ? 8 : 6));
        }
    }
}

void FeedTerminal(fuzz::ByteReader& input, bool sizeField) {
    SimConfig config;
    config.resolution = QSize(32 + input.Byte() % 64, 16 + input.Byte() % 64);
    config.bitsPixel = (input.Byte() & 1) != 0 ? 24 : 16;
    config.maxPictures = input.Byte() % 8;
    config.cmdSizeField = sizeField ? 1 : 0;
    config.hardFont = input.Byte() & 1;
    config.legacy = (input.Byte() & 0x10) != 0;
    CSimTerminal terminal(config, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)));
    const QSize screen = terminal.Screen().size();
    qint64 now = 0;
    while (!input.AtEnd()) {
        // A chunk: its length, the time it arrives after the previous one, its bytes.
        const int length = input.Byte();
        now += input.Word();
        const QByteArray chunk = input.Take(size_t(length));
        int taken = 0;
        for (int tries = 0; taken < chunk.size() && tries < 4; ++tries) {
            taken += terminal.Feed(reinterpret_cast<const quint8*>(chunk.constData()) + taken, int(chunk.size()) - taken,
                                   now);
            terminal.Poll(now);
            now += 1000;
        }
        terminal.Poll(now);
        for (const QByteArray& reply : terminal.TakeReplies()) {
            FUZZ_CHECK(!reply.isEmpty());
        }
        FUZZ_CHECK(terminal.Screen().size() == screen);
        FUZZ_CHECK(terminal.State().slotsUsed >= 0 && terminal.State().slotsUsed <= config.maxPictures);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ByteReader input(data, size);
    const quint8 mode = input.Byte();
    const bool sizeField = (mode & 2) == 0;
    if ((mode & 1) == 0) {
        FeedParser(input, sizeField);
    } else {
        FeedTerminal(input, sizeField);
    }
    return 0;
}
