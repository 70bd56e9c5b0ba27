// Traffic as a terminal (or a broken host) could put it on the line: every
// record is named, a packet called well formed is framed as one, and the log
// files stay whole (one text line a record, pcapng blocks that add up).
#include "FuzzSupport.h"

#include "link/TrafficFiles.h"
#include "link/TrafficLog.h"
#include "link/TrafficRecorder.h"

#include <QtEndian>

namespace {

bool PcapngBlocksAddUp(const QByteArray& file) {
    qsizetype at = 0;
    while (at + 12 <= file.size()) {
        const auto length = qsizetype(qFromLittleEndian<quint32>(file.constData() + at + 4));
        if (length < 12 || length % 4 != 0 || at + length > file.size() ||
            qFromLittleEndian<quint32>(file.constData() + at + length - 4) != quint32(length)) {
            return false;
        }
        at += length;
    }
    return at == file.size();
}

} // namespace

// Each step: a kind byte (0 sent, 1 received, 2 payload chunk, 3 note), a length byte, that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTrafficRecorder recorder;
    CTrafficLog log(8);
    CTrafficFileWriter text(TrafficFileFormat::Text, {});
    CTrafficFileWriter csv(TrafficFileFormat::Csv, {});
    CTrafficFileWriter pcapng(TrafficFileFormat::Pcapng, {QStringLiteral("fuzz"), 0});
    int records = 0;
    recorder.AddConsumer([&](const TrafficRecord& record) {
        FUZZ_CHECK(!record.decode.name.isEmpty());
        if (record.kind == TrafficKind::Packet && !record.IsMalformed()) {
            FUZZ_CHECK(record.bytes.size() >= 6 && quint8(record.bytes[0]) == 0xFD);
            FUZZ_CHECK(record.bytes.endsWith(QByteArray::fromHex("DDCCBBAA")));
        }
        log.Append(record);
        text.Add(record);
        csv.Add(record);
        pcapng.Add(record);
        ++records;
    });
    size_t at = 0;
    while (at + 2 <= size) {
        const int kind = data[at] % 4;
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const auto* bytes = reinterpret_cast<const quint8*>(data + at + 2);
        switch (kind) {
        case 0:
            recorder.LogTraffic(TrafficDirection::Sent, bytes, int(length));
            break;
        case 1:
            recorder.LogTraffic(TrafficDirection::Received, bytes, int(length));
            break;
        case 2:
            recorder.LogPayload({length % 2 == 0 ? UploadMode::Picture : UploadMode::Font, 1, 100, int(length), 0});
            break;
        default:
            recorder.LogNote(QString::fromUtf8(reinterpret_cast<const char*>(bytes), qsizetype(length)));
            break;
        }
        at += 2 + length;
    }
    FUZZ_CHECK(log.Size() == std::min(records, 8));
    FUZZ_CHECK(text.Bytes().count('\n') == records);
    FUZZ_CHECK(PcapngBlocksAddUp(pcapng.Bytes()));
    return 0;
}
