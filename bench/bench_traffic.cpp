// Prints what the traffic log costs: one record decoded, and 100,000 records
// recorded (stamped, decoded, paired) into the ring, with the memory they take.
#include "BenchSupport.h"

#include "link/TrafficDecoder.h"
#include "link/TrafficFiles.h"
#include "link/TrafficLog.h"
#include "link/TrafficRecorder.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const QByteArray kSave = QByteArray::fromHex("FD3200020007DDCCBBAA");
const QByteArray kEcho = QByteArray::fromHex("07");

const quint8* Bytes(const QByteArray& bytes) {
    return reinterpret_cast<const quint8*>(bytes.constData());
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QByteArray text = QByteArray::fromHex("FD11000A0A00140048656C6C6F00DDCCBBAA");

    // One record decoded: a text packet (fields, GBK text) and a save with its echo.
    CTrafficDecoder decoder;
    std::vector<double> perRecordNs;
    const int rounds = 20000;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < rounds; ++i) {
            decoder.DecodeSent(Bytes(text), int(text.size()));
            decoder.DecodeSent(Bytes(kSave), int(kSave.size()));
            decoder.DecodeReceived(Bytes(kEcho), int(kEcho.size()));
        }
        perRecordNs.push_back(double(timer.nsecsElapsed()) / (rounds * 3));
    }
    std::printf("one record decoded: %.2f us (median of 7 runs of %d records; target 2 us)\n",
                Median(perRecordNs) / 1000.0, rounds * 3);

    // 100,000 records through the recorder (stamped, decoded, paired) into the ring.
    const long before = ResidentKiB();
    CTrafficLog log;
    CTrafficRecorder recorder;
    recorder.AddConsumer([&log](const TrafficRecord& record) { log.Append(record); });
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < CTrafficLog::kDefaultCapacity / 3; ++i) {
        recorder.LogTraffic(TrafficDirection::Sent, Bytes(text), int(text.size()));
        recorder.LogTraffic(TrafficDirection::Sent, Bytes(kSave), int(kSave.size()));
        recorder.LogTraffic(TrafficDirection::Received, Bytes(kEcho), int(kEcho.size()));
    }
    recorder.LogNote(QStringLiteral("note"));
    const double recordMs = double(timer.nsecsElapsed()) / 1e6;
    const long after = ResidentKiB();
    std::printf("%d records recorded and decoded into the ring: %.1f ms, %.1f MB resident more\n", log.Size(), recordMs,
                double(after - before) / 1024.0);

    // The ring alone: the same records appended to an empty one, and one by one to a full one.
    CTrafficLog copy;
    timer.restart();
    for (int row = 0; row < log.Size(); ++row) {
        copy.Append(log.At(row));
    }
    std::printf("%d decoded records appended to an empty ring: %.1f ms\n", copy.Size(),
                double(timer.nsecsElapsed()) / 1e6);
    std::vector<double> appendNs;
    for (int i = 0; i < 1000; ++i) {
        TrafficRecord record = log.At(i);
        timer.restart();
        copy.Append(std::move(record));
        appendNs.push_back(double(timer.nsecsElapsed()));
    }
    std::printf("one record appended to a full ring: %.2f us (median of 1000)\n", Median(appendNs) / 1000.0);

    // What a view does with them: filter by text, and the next record past the ring's end.
    TrafficFilter filter;
    filter.text = QStringLiteral("Hello");
    timer.restart();
    const size_t shown = log.FilteredRows(filter).size();
    std::printf("filter by text over %d records: %.1f ms (%zu match)\n", log.Size(), double(timer.nsecsElapsed()) / 1e6,
                shown);

    // Saving them.
    for (const TrafficFileFormat format :
         {TrafficFileFormat::Text, TrafficFileFormat::Csv, TrafficFileFormat::Pcapng}) {
        timer.restart();
        CTrafficFileWriter writer(format, {QStringLiteral("bench"), recorder.StartMonotonicNs()});
        for (int row = 0; row < log.Size(); ++row) {
            writer.Add(log.At(row));
        }
        const qsizetype size = writer.Bytes().size();
        std::printf("%s file of %d records: %.1f ms, %.1f MB\n",
                    format == TrafficFileFormat::Text  ? "text"
                    : format == TrafficFileFormat::Csv ? "CSV"
                                                       : "pcapng",
                    log.Size(), double(timer.nsecsElapsed()) / 1e6, double(size) / 1e6);
    }
    return 0;
}
