// Batch files as anyone could hand them over: parsed from bytes, loaded from a
// file, and a list that loads is saved and loaded again to the same list.
#include "FuzzSupport.h"

#include "batch/BatchDocumentParser.h"
#include "batch/BatchFile.h"
#include "link/DevLink.h"

namespace {

class CountingAlerts : public BATCHCMD::IBatchFileAlerts {
public:
    void ShowBatchFileError(int messageId) override {
        FUZZ_CHECK(messageId >= 20702 && messageId <= 20705);
        ++shown;
    }
    int shown = 0;
};

CDevLink& Link() {
    static CDevLink* link = [] {
        auto* l = new CDevLink;
        l->Info().width = 320;
        l->Info().height = 240;
        l->Info().hardFont = 0;
        return l;
    }();
    return *link;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StartApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace BATCHCMD;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    BATCHCMD::ParsedBatchDocument document;
    const CBatchDocumentParser parser([](CmdKind kind) { return IsBatchCmdAvailable(kind, Link()); });
    const bool parsed = parser.Parse(bytes, document);

    const QString path = fuzz::WriteScratchFile(QStringLiteral("in.obf"), bytes);
    CBatchCmdList list;
    CountingAlerts alerts;
    fuzz::QuietReporter reporter;
    const bool loaded = LoadBatchFile(list, path, Link(), alerts, reporter);
    // Every refusal is told once, as a message box or as a status failure.
    FUZZ_CHECK(loaded == (alerts.shown + reporter.failures == 0));
    FUZZ_CHECK(alerts.shown + reporter.failures <= 1);
    FUZZ_CHECK(!loaded || parsed);
    if (!loaded) {
        return 0;
    }
    for (const CBatchCmdData& record : list) {
        FUZZ_CHECK(IsBatchCmdAvailable(record.kind, Link()));
    }

    const QString copy = fuzz::ScratchFolder().filePath(QStringLiteral("copy.obf"));
    if (!SaveBatchFile(list, copy, Link(), reporter)) {
        // Only text that XML cannot hold may refuse to be written back.
        FUZZ_CHECK(reporter.last.contains(QStringLiteral("含有不能写入批处理文件的字符")));
        return 0;
    }
    CBatchCmdList again;
    FUZZ_CHECK(LoadBatchFile(again, copy, Link(), alerts, reporter));
    FUZZ_CHECK(again == list);
    return 0;
}
