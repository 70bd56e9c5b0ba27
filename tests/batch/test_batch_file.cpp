// Batch files: the document written, reading it back, the header checks, and
// failures that must neither crash nor destroy an existing file.
#include "BatchTestTerminal.h"
#include "BatchFileText.h"
#include "FullDisk.h"

#include "batch/BatchCmd.h"
#include "batch/BatchFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace BATCHCMD;

// Tests that batch command lists are saved to and loaded from XML batch files. Test data is built
// with the Record, Commands and Document helpers and written with WriteFile, then SaveBatchFile,
// LoadBatchFile and LoadBatchFileToRun are run against a BatchTestTerminal. The tests check the
// result through the returned flag, the alert ids collected by RecordingAlerts and the status
// results collected by RecordingReporter. Save failures also check that the old file is unchanged
// and that the folder holds the same entries. The metatype declaration lets command lists be used
// as columns in the data-driven tests.
Q_DECLARE_METATYPE(BATCHCMD::CBatchCmdList)

namespace {

// Keeps every alert id in the order it was raised, so a test can require exactly one alert or none
// at all.
class RecordingAlerts : public IBatchFileAlerts {
public:
    void ShowBatchFileError(int messageId) override { ids.append(messageId); }
    QList<int> ids;
};

// Builds the same XML declaration and root element that the writer emits, without its final
// newline, with the given root attributes and body placed inside.
QByteArray Document(const QByteArray& rootAttributes, const QByteArray& content) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Document " + rootAttributes + ">" +
           content + "</Document>";
}

// A document for a 320 x 240 terminal with these command elements.
QByteArray Commands(const QByteArray& elements) {
    // Res is the value the writer itself emits for the test terminal. The read rows fail with a
    // different alert when it is opened on an 800-wide terminal.
    return Document(R"(Ver="1.1" Model="VKT-A" Res="15728960")", "<Commands>" + elements + "</Commands>");
}

// This succeeds only if the file opens and every byte is written, so a short write fails the
// test's QVERIFY.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as an empty array, so a comparison against expected content
// fails instead of crashing.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts from the default record of a kind and lets a generic lambda set only the fields a case
// cares about. Every other field keeps the default that loading would also produce.
template <typename Fill> CBatchCmdData Record(CmdKind kind, Fill fill) {
    CBatchCmdData record = CBatchCmdData::OfKind(kind);
    fill(record);
    return record;
}

// Plain default record, for kinds compared without any field set.
CBatchCmdData Record(CmdKind kind) {
    return CBatchCmdData::OfKind(kind);
}

// One command of every kind, with values that catch sign, width and escaping faults.
CBatchCmdList EveryKind() {
    // Each call builds a fresh list, which lets the round trip compare what it reads with an
    // untouched copy.
    return {
        Record(CmdKind::SetMode, [](auto& r) { r.mode = 1; }),
        Record(CmdKind::SetBaud, [](auto& r) { r.baud = 115200; }),
        Record(CmdKind::SetPCBaud, [](auto& r) { r.baud = 9600; }),
        Record(CmdKind::ClearScreen),
        Record(CmdKind::SendPicture,
               [](auto& r) {
                   r.keepAspectRatio = 0;
                   r.bkColor = 0xFFFFFF;
                   r.path = u"/图片/a&b<c\"d'.png";
               }),
        Record(CmdKind::SavePicture, [](auto& r) { r.id = -5; }),
        Record(CmdKind::ShowPicture, [](auto& r) { r.id = 3; }),
        Record(CmdKind::ClearPicture, [](auto& r) { r.id = -2147483647 - 1; }),
        Record(CmdKind::ClearAllPictures),
        Record(CmdKind::SendFont,
               [](auto& r) {
                   r.size = {16, 32};
                   r.path = u"/字库/hzk16.fnt";
               }),
        Record(CmdKind::ShowText,
               [](auto& r) {
                   r.font = {16, 32};
                   r.position = {40, 20};
                   r.text = u"<你好> & \"世界\" 😀";
               }),
        Record(CmdKind::SetColor,
               [](auto& r) {
                   r.fore = 0xFFFFFF;
                   r.back = 255;
               }),
        Record(CmdKind::Anchor, [](auto& r) { r.name = u"循环"; }),
        Record(CmdKind::Repeat,
               [](auto& r) {
                   r.anchor = u"循环";
                   r.prompt = u"再来一次？\n  第二行";
               }),
        Record(CmdKind::Message, [](auto& r) { r.message = u"tab\there\r\nend  "; }),
        Record(CmdKind::Pause, [](auto& r) { r.elapse = -1; }),
        Record(CmdKind::Sound, [](auto& r) { r.path = u"/声音/叮.wav"; }),
    };
}

// Hidden and system entries are listed too, so a leftover hidden temporary file would show up.
// QDir's default sort orders the list by name.
QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestBatchFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundTripKeepsEveryKind();
    void relativePathsResolveBesideTheBatchFirst_data();
    void relativePathsResolveBesideTheBatchFirst();
    void writesTheDocumentExactly();
    void unavailableKindsAreNeitherReadNorWrittenBack();
    void read_data();
    void read();
    void missingFileIsNotABatchFile();
    void commandsTheTerminalCannotDoKeepTheirPlaceForARun();
    void oversizedFileFailsBeforeParsing();
    void saveFailures_data();
    void saveFailures();
    void saveOntoReadOnlyFolderKeepsTheFile();
    void saveOntoAFullDiskKeepsTheFile_data();
    void saveOntoAFullDiskKeepsTheFile();

private:
    // Every test shares the fixture's temporary folder, so each test uses its own file name.
    QString PathFor(const char* name) const { return m_dir.filePath(QLatin1StringView(name)); }

    QTemporaryDir m_dir;
};

void TestBatchFile::roundTripKeepsEveryKind() {
    // Default terminal, which supports every kind in the list, so nothing is dropped on load.
    const BatchTestTerminal terminal({});
    CBatchCmdList written = EveryKind();
    // The read list is later compared with a fresh EveryKind(), so whatever this call adds to the
    // written list is not expected back.
    AttachCatalogueTexts(written);
    const QString path = PathFor("every.obf");
    RecordingReporter reporter;
    QVERIFY(SaveBatchFile(written, path, terminal.link, reporter));
    QVERIFY(reporter.results.isEmpty());

    const QByteArray bytes = ReadFile(path);
    // The expected attribute values show how pairs are packed: Size {16, 32} becomes 32·65536+16 =
    // 2097168 and Position {40, 20} becomes 20·65536+40 = 1310760. BkColor 0xFFFFFF is written as
    // the decimal 16777215 and ID -5 keeps its sign.
    QVERIFY(bytes.contains(R"(<SendFont Size="2097168" )"));
    QVERIFY(bytes.contains(R"(Position="1310760")"));
    QVERIFY(bytes.contains(R"(BkColor="16777215")"));
    QVERIFY(bytes.contains(R"(<SavePicture ID="-5"/>)"));

    // Pre-filled so the test proves that loading replaces the list instead of appending to it.
    CBatchCmdList read = {Record(CmdKind::Pause)};
    RecordingAlerts alerts;
    QVERIFY(LoadBatchFile(read, path, terminal.link, alerts, reporter));
    QVERIFY(alerts.ids.isEmpty());
    QVERIFY(reporter.results.isEmpty());
    QCOMPARE(read.size(), written.size());
    QVERIFY(read == EveryKind());
}

void TestBatchFile::writesTheDocumentExactly() {
    const BatchTestTerminal terminal({});
    // CmdKind(300) is not a known kind. The expected bytes below contain nothing for it, so
    // unknown kinds are left out when writing.
    const CBatchCmdList list = {Record(CmdKind::ClearScreen),
                                Record(CmdKind::SendPicture, [](auto& r) { r.keepAspectRatio = 1; }),
                                Record(CmdKind::Pause, [](auto& r) { r.elapse = 500; }), Record(CmdKind(300))};
    const QString path = PathFor("three.obf");
    RecordingReporter reporter;
    QVERIFY(SaveBatchFile(list, path, terminal.link, reporter));
    // Byte-exact check: unset fields are still written (BkColor="0", Path=""), attributes keep a
    // fixed order, and one newline follows the closing root tag.
    QCOMPARE(ReadFile(path),
             QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        "\n"
                        R"(<Document Ver="1.1" Model="VKT-A" Res="15728960"><Commands>)"
                        R"(<ClearScreen/><SendPicture KeepAspectRatio="1" BkColor="0" Path=""/><Pause Elapse="500"/>)"
                        "</Commands></Document>\n"));
}

void TestBatchFile::unavailableKindsAreNeitherReadNorWrittenBack() {
    // Hard-font terminal: SendFont is dropped on load, so saving over the same file must write
    // only what was loaded.
    const BatchTestTerminal terminal({true, 1, 1});
    const QString path = PathFor("font.obf");
    QVERIFY(WriteFile(path, Commands(R"(<SendFont Size="1048592" Path="a.fnt"/><ClearScreen/>)")));
    CBatchCmdList list;
    RecordingAlerts alerts;
    RecordingReporter reporter;
    QVERIFY(LoadBatchFile(list, path, terminal.link, alerts, reporter));
    QVERIFY(SaveBatchFile(list, path, terminal.link, reporter));
    QVERIFY(!ReadFile(path).contains("SendFont"));
    QVERIFY(ReadFile(path).contains("<ClearScreen/>"));
}

// Each row gives the file content, the terminal it is opened on, the expected return value, the
// one alert id expected (0 for none), whether one failure status is expected, and the list that
// should remain.
void TestBatchFile::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("terminalWidth");
    QTest::addColumn<int>("modeSupport");
    QTest::addColumn<int>("hardFont");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<int>("alert");
    QTest::addColumn<bool>("statusFailure");
    QTest::addColumn<CBatchCmdList>("expected");

    const CBatchCmdList none;
    const CBatchCmdList clear = {Record(CmdKind::ClearScreen)};
    const QByteArray header = R"(Ver="1.1" Model="VKT-A" Res="15728960")";
    const QByteArray commands = "<Commands><ClearScreen/></Commands>";

    // The file's Res does not match the larger terminal, which raises 20705.
    QTest::newRow("file of a 320 x 240 terminal on an 800 x 480 one")
        << Commands("<ClearScreen/>") << 800 << 1 << 0 << false << 20705 << false << none;
    // The version must match exactly as text: "1.10" and " 1.1" both raise 20703.
    QTest::newRow("Ver 1.10") << Document(R"(Ver="1.10" Model="VKT-A" Res="15728960")", commands) << 320 << 1 << 0
                              << false << 20703 << false << none;
    QTest::newRow("Ver with a leading blank") << Document(R"(Ver=" 1.1" Model="VKT-A" Res="15728960")", commands) << 320
                                              << 1 << 0 << false << 20703 << false << none;
    // The model is compared case-sensitively, which raises 20704.
    QTest::newRow("Model in lower case") << Document(R"(Ver="1.1" Model="vkt-a" Res="15728960")", commands) << 320 << 1
                                         << 0 << false << 20704 << false << none;
    // Both version and model are wrong, yet only 20703 is raised, so the version is checked first
    // and the load stops there.
    QTest::newRow("wrong version and model: version first")
        << Document(R"(Ver="2" Model="X" Res="1")", commands) << 320 << 1 << 0 << false << 20703 << false << none;
    // A missing Res raises 20702, while a Res that is not a number gives no alert and a failure
    // status instead.
    QTest::newRow("Res missing") << Document(R"(Ver="1.1" Model="VKT-A")", commands) << 320 << 1 << 0 << false << 20702
                                 << false << none;
    QTest::newRow("Res not a number") << Document(R"(Ver="1.1" Model="VKT-A" Res="320x240")", commands) << 320 << 1 << 0
                                      << false << 0 << true << none;
    // The root element's name is not checked. Only its attributes and the Commands child matter.
    QTest::newRow("root not named Document")
        << QByteArray("<Batch " + header + ">" + commands + "</Batch>") << 320 << 1 << 0 << true << 0 << false << clear;
    // The lower-case element is still read as SetBaud, but the lower-case baud attribute is not
    // taken, so the record keeps its default baud.
    QTest::newRow("setbaud element with baud attribute")
        << Commands(R"(<setbaud baud="9600"/>)") << 320 << 1 << 0 << true << 0 << false
        << CBatchCmdList{Record(CmdKind::SetBaud)};
    QTest::newRow("SendFont dropped while HardFont is set")
        << Commands(R"(<SendFont Size="1048592" Path="a.fnt"/><ClearScreen/>)") << 320 << 1 << 1 << true << 0 << false
        << clear;
    QTest::newRow("SetMode dropped while mode support is 0")
        << Commands(R"(<SetMode Mode="1"/><ClearScreen/>)") << 320 << 0 << 0 << true << 0 << false << clear;
    // A 300-character path is cut to its first 259 characters.
    QTest::newRow("300-character path cut to 259")
        << Commands(R"(<Sound Path=")" + QByteArray(300, 'p') + R"("/>)") << 320 << 1 << 0 << true << 0 << false
        << CBatchCmdList{Record(CmdKind::Sound, [](auto& r) { r.path = QString(259, u'p'); })};
    // Size -1 turns into 65535 in both halves, the same as each 16-bit half of 0xFFFFFFFF.
    QTest::newRow("Size -1 and Position 1310760")
        << Commands(R"(<SendFont Size="-1"/><ShowText Position="1310760"/>)") << 320 << 1 << 0 << true << 0 << false
        << CBatchCmdList{Record(CmdKind::SendFont,
                                [](auto& r) {
                                    r.size = {65535, 65535};
                                }),
                         Record(CmdKind::ShowText, [](auto& r) {
                             r.position = {40, 20};
                         })};
    // A negative colour stops the load with a failure status. The ClearScreen read before it stays
    // in the list and the Pause after it is never read.
    QTest::newRow("BkColor -1 fails after the commands before it")
        << Commands(R"(<ClearScreen/><SendPicture BkColor="-1"/><Pause Elapse="1"/>)") << 320 << 1 << 0 << false << 0
        << true << clear;
    // 4294967296 does not fit in 32 bits, so the ID is rejected instead of being wrapped.
    QTest::newRow("ID beyond 32 bits") << Commands(R"(<ShowPicture ID="4294967296"/>)") << 320 << 1 << 0 << false << 0
                                       << true << none;
    // On a hard-font terminal SendFont is dropped before its attributes are read, so its bad Size
    // causes no failure.
    QTest::newRow("bad number in a dropped kind is never read")
        << Commands(R"(<SendFont Size="big"/><ClearScreen/>)") << 320 << 1 << 1 << true << 0 << false << clear;
    // The Commands element is matched case-sensitively: a lower-case one counts as missing and
    // gives a failure status.
    QTest::newRow("missing Commands") << Document(header, "<commands><ClearScreen/></commands>") << 320 << 1 << 0
                                      << false << 0 << true << none;
    QTest::newRow("only the first Commands is read")
        << Document(header, R"(<Commands><ClearScreen/></Commands><Commands><Pause/></Commands>)") << 320 << 1 << 0
        << true << 0 << false << clear;
    // Comments, text, processing instructions, CDATA and unknown elements are all skipped. The
    // Pause inside CDATA and the one nested in Anchor are never read, and the extra attribute is
    // ignored.
    QTest::newRow("unknown nodes skipped, nothing below a command read")
        << Commands(R"(
            <!-- comment --> text <Unknown Path="x"/><?pi data?><![CDATA[<Pause/>]]>
            <Anchor Name="a" Extra="1"><Pause Elapse="5"/></Anchor>)")
        << 320 << 1 << 0 << true << 0 << false
        << CBatchCmdList{Record(CmdKind::Anchor, [](auto& r) { r.name = u"a"; })};
    QTest::newRow("empty Commands") << Commands("") << 320 << 1 << 0 << true << 0 << false << none;
    QTest::newRow("not well-formed") << Commands("<ClearScreen>") << 320 << 1 << 0 << false << 20702 << false << none;
    // A bad number followed by broken XML raises the parse alert 20702 and no status, so
    // well-formedness is checked before any value is read.
    QTest::newRow("broken after a bad number: parsing fails first")
        << QByteArray(Commands(R"(<SendPicture BkColor="-1"/>)")).replace("</Document>", "") << 320 << 1 << 0 << false
        << 20702 << false << none;
    QTest::newRow("empty file") << QByteArray() << 320 << 1 << 0 << false << 20702 << false << none;
    QTest::newRow("invalid UTF-8") << Commands("<Message Text=\"\xff\xfe\"/>") << 320 << 1 << 0 << false << 20702
                                   << false << none;
    // A document with entity declarations is rejected as unreadable, which covers both internal
    // expansion and an external SYSTEM entity.
    QTest::newRow("entity declarations")
        << QByteArray(R"(<?xml version="1.0"?><!DOCTYPE Document [<!ENTITY a "aaaaaaaaaa">)"
                      R"(<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;"><!ENTITY c SYSTEM "file:///etc/passwd">]>)"
                      R"(<Document Ver="1.1" Model="VKT-A" Res="15728960"><Commands>)"
                      R"(<Message Text="&b;&c;"/></Commands></Document>)")
        << 320 << 1 << 0 << false << 20702 << false << none;
    // Nesting 5000 levels deep is refused with 20702 rather than being followed.
    QTest::newRow("nested deeper than any batch")
        << Commands(R"(<Anchor Name="a">)" + QByteArray("<x>").repeated(5000) + QByteArray("</x>").repeated(5000) +
                    "</Anchor>")
        << 320 << 1 << 0 << false << 20702 << false << none;
}

void TestBatchFile::read() {
    QFETCH(QByteArray, content);
    QFETCH(int, terminalWidth);
    QFETCH(int, modeSupport);
    QFETCH(int, hardFont);
    QFETCH(bool, loads);
    QFETCH(int, alert);
    QFETCH(bool, statusFailure);
    QFETCH(CBatchCmdList, expected);
    // Height follows width, so only the 800-wide row uses an 800 x 480 terminal. The other rows
    // use 320 x 240.
    const BatchTestTerminal terminal({true, modeSupport, hardFont, terminalWidth, terminalWidth == 800 ? 480 : 240});
    const QString path = PathFor("read.obf");
    // Every row overwrites the same file in the shared folder.
    QVERIFY(WriteFile(path, content));

    CBatchCmdList list = {Record(CmdKind::Pause)};
    RecordingAlerts alerts;
    RecordingReporter reporter;
    QCOMPARE(LoadBatchFile(list, path, terminal.link, alerts, reporter), loads);
    // Exactly one alert when one is expected, and none otherwise.
    QCOMPARE(alerts.ids, alert != 0 ? QList<int>{alert} : QList<int>{});
    QCOMPARE(reporter.results.size(), statusFailure ? 1 : 0);
    if (statusFailure) {
        QCOMPARE(reporter.LastKind(), ResultKind::Failure);
        QVERIFY(!reporter.LastText().isEmpty());
    }
    QCOMPARE(list.size(), expected.size());
    QVERIFY(list == expected);
}

void TestBatchFile::commandsTheTerminalCannotDoKeepTheirPlaceForARun() {
    // Fonts built in, no working modes: both kinds keep their place, unread (the bad Size stops nothing).
    const BatchTestTerminal terminal({true, 0, 1});
    const QString path = PathFor("places.obf");
    QVERIFY(WriteFile(path, Commands(R"(<SetMode Mode="1"/><SendFont Size="big"/><ClearScreen/>)")));

    CBatchCmdList list;
    RecordingAlerts alerts;
    RecordingReporter reporter;
    // Loading to run keeps a record in place of each kind the terminal cannot perform, marked with
    // a skip reason and left unread, so the positions of later commands stay the same.
    QVERIFY(LoadBatchFileToRun(list, path, terminal.link, alerts, reporter));
    const CBatchCmdList expected = {
        Record(CmdKind::SetMode, [](auto& r) { r.unavailable = SkipReason::NoWorkingModes; }),
        Record(CmdKind::SendFont, [](auto& r) { r.unavailable = SkipReason::BuiltInFonts; }),
        Record(CmdKind::ClearScreen)};
    QVERIFY(list == expected);
    QVERIFY(reporter.results.isEmpty());
}

void TestBatchFile::missingFileIsNotABatchFile() {
    const BatchTestTerminal terminal({});
    // A missing path and a path that is a folder both raise the same alert as an unreadable file,
    // with no status.
    for (const QString& path : {PathFor("missing.obf"), m_dir.path()}) {
        CBatchCmdList list;
        RecordingAlerts alerts;
        RecordingReporter reporter;
        QVERIFY(!LoadBatchFile(list, path, terminal.link, alerts, reporter));
        QCOMPARE(alerts.ids, QList<int>{20702});
        QVERIFY(reporter.results.isEmpty());
    }
}

void TestBatchFile::oversizedFileFailsBeforeParsing() {
    const BatchTestTerminal terminal({});
    const QByteArray element = "<ClearScreen/>";
    const QString path = PathFor("huge.obf");
    // The count is kMaxBatchFileBytes / 14 + 1 copies of the 14-byte element, so the elements
    // alone are already over the limit.
    QVERIFY(WriteFile(path, Commands(element.repeated(int(kMaxBatchFileBytes / element.size()) + 1))));

    CBatchCmdList list;
    RecordingAlerts alerts;
    RecordingReporter reporter;
    // The size limit is reported as a failure status, not an alert, and no command is read.
    QVERIFY(!LoadBatchFile(list, path, terminal.link, alerts, reporter));
    QVERIFY(alerts.ids.isEmpty());
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    QVERIFY(list.empty());
}

void TestBatchFile::saveFailures_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<CBatchCmdList>("list");

    const CBatchCmdList good = {Record(CmdKind::ClearScreen)};
    // Control character \x01 cannot be written in XML 1.0, so the save fails even though the first
    // command is fine.
    QTest::newRow("text XML cannot hold")
        << QStringLiteral("old.obf")
        << CBatchCmdList{Record(CmdKind::ClearScreen), Record(CmdKind::Message, [](auto& r) { r.message = u"a\x01"; })};
    // The target lies below the regular file old.obf, so its folder cannot exist.
    QTest::newRow("folder below a regular file") << QStringLiteral("old.obf/new.obf") << good;
    QTest::newRow("path is a folder") << QStringLiteral("folder") << good;
}

void TestBatchFile::saveFailures() {
    QFETCH(QString, target);
    QFETCH(CBatchCmdList, list);
    const BatchTestTerminal terminal({});
    // A new temporary folder for each row keeps one row's leftovers out of the next row's entry
    // check.
    QTemporaryDir dir;
    const QByteArray old = Commands(R"(<Pause Elapse="7"/>)");
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("old.obf")), old));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

    RecordingReporter reporter;
    QVERIFY(!SaveBatchFile(list, dir.filePath(target), terminal.link, reporter));
    QCOMPARE(reporter.results.size(), 1);
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    QVERIFY(!reporter.LastText().isEmpty());
    // The old file keeps its bytes, and the folder still holds only its two original entries, so
    // no partial or temporary file is left behind.
    QCOMPARE(ReadFile(dir.filePath(QStringLiteral("old.obf"))), old);
    QCOMPARE(EntriesOf(dir.path()), (QStringList{QStringLiteral("folder"), QStringLiteral("old.obf")}));
}

void TestBatchFile::saveOntoReadOnlyFolderKeepsTheFile() {
    const BatchTestTerminal terminal({false});
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("ro"));
    const QString writable = dir.filePath(QStringLiteral("rw"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")) && QDir(dir.path()).mkdir(QStringLiteral("rw")));
    const QString existing = readOnly + QStringLiteral("/keep.obf");
    const QByteArray old = Commands(R"(<Pause Elapse="7"/>)");
    QVERIFY(WriteFile(existing, old));
    // The parent folder is set to 0755 so an unprivileged child can reach the subfolders. rw is
    // open to everyone for the control save, and ro refuses new entries.
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(writable).constData(), 0777) == 0);
    QVERIFY(::chmod(QFile::encodeName(readOnly).constData(), 0555) == 0);
    // The file itself stays writable for the saving user: only the folder refuses.
    if (::geteuid() == 0) {
        // Running as root, the file is handed to user and group 65534, the same ids the child
        // switches to, so only the folder's mode can refuse the save.
        QVERIFY(::chown(QFile::encodeName(existing).constData(), 65534, 65534) == 0);
    }
    const CBatchCmdList list = {Record(CmdKind::ClearScreen)};

    // Codes of the saving process: how the save into the read-only folder ended.
    enum Outcome {
        // FailedAndReported is 0, the same value outcome starts with, and is the only result the
        // test accepts.
        FailedAndReported = 0,
        Saved = 1,
        FailedSilently = 2,
        CannotReachFolders = 3,
        NoUnprivilegedUser = 4
    };
    // The control save into rw first shows whether this user can save at all, so a refusal from ro
    // is not mistaken for a general inability to write.
    const auto trySave = [&]() -> int {
        RecordingReporter reporter;
        if (!SaveBatchFile(list, writable + QStringLiteral("/control.obf"), terminal.link, reporter)) {
            return CannotReachFolders;
        }
        if (SaveBatchFile(list, existing, terminal.link, reporter)) {
            return Saved;
        }
        // Failing is not enough: exactly one failure status must also be reported.
        return reporter.results.size() == 1 && reporter.LastKind() == ResultKind::Failure ? FailedAndReported
                                                                                          : FailedSilently;
    };

    int outcome = 0;
    if (::geteuid() != 0) {
        outcome = trySave();
    } else {
        // Root writes into any folder: save as an unprivileged user in a child process.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child uses _exit so it skips the atexit handlers and stdio flushing it inherited
        // from the test process.
        if (child == 0) {
            // Supplementary groups and the group id are dropped before the user id, because once
            // the user id changes the process may no longer change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(NoUnprivilegedUser);
            }
            ::_exit(trySave());
        }
        int status = 0;
        // Only a normal exit carries an Outcome code. A child that ends on a signal fails the test
        // here.
        QVERIFY(::waitpid(child, &status, 0) == child && WIFEXITED(status));
        outcome = WEXITSTATUS(status);
    }
    ::chmod(QFile::encodeName(readOnly).constData(), 0755);
    // ro went back to 0755 just above, before any skip, so the temporary folder can still be
    // removed.
    if (outcome == NoUnprivilegedUser) {
        QSKIP("cannot drop privileges to an unprivileged user here");
    }
    if (outcome == CannotReachFolders) {
        QSKIP("the unprivileged user cannot write into the temporary folder");
    }
    QCOMPARE(outcome, int(FailedAndReported));
    QCOMPARE(ReadFile(existing), old);
    // The read-only folder still holds only the original file.
    QCOMPARE(EntriesOf(readOnly), QStringList{QStringLiteral("keep.obf")});
}

void TestBatchFile::saveOntoAFullDiskKeepsTheFile_data() {
    QTest::addColumn<bool>("fileSystemFull"); // else a file size limit
    QTest::addColumn<int>("commands");
    QTest::addColumn<int>("error");
    // Five commands fit the write buffer, so only the last flush fails; 170 fail midway.
    QTest::newRow("full file system, 5 commands") << true << 5 << ENOSPC;
    QTest::newRow("full file system, 100 commands") << true << 100 << ENOSPC;
    QTest::newRow("full file system, 170 commands") << true << 170 << ENOSPC;
    QTest::newRow("file size limit, 5 commands") << false << 5 << EFBIG;
    QTest::newRow("file size limit, 170 commands") << false << 170 << EFBIG;
}

// A save that cannot reach the disk keeps the old file byte for byte, leaves no
// temporary file behind, and says why in the system's words.
void TestBatchFile::saveOntoAFullDiskKeepsTheFile() {
    QFETCH(bool, fileSystemFull);
    QFETCH(int, commands);
    QFETCH(int, error);
    const BatchTestTerminal terminal({});
    QTemporaryDir dir;
    // The test skips when no full file system can be mounted over the folder.
    FullFileSystem disk;
    QString why;
    if (fileSystemFull && !disk.Mount(dir.path(), why)) {
        QSKIP(qPrintable(why));
    }
    const QString path = dir.filePath(QStringLiteral("old.obf"));
    const QByteArray old = Commands(QByteArray(R"(<Message Text=")") + QByteArray(190, 'o') + R"("/>)");
    // The old file's size is fixed at 345 bytes, which is already larger than the 200-byte limit
    // used below.
    QCOMPARE(old.size(), 345);
    QVERIFY(WriteFile(path, old));
    const QStringList before = EntriesOf(dir.path());
    CBatchCmdList list;
    for (int i = 0; i < commands; ++i) {
        // Each message holds non-ASCII text and a number, so the written size grows with the
        // command count.
        list.push_back(Record(CmdKind::Message, [i](auto& r) { r.message = QStringLiteral("第 %1 条消息").arg(i); }));
    }

    RecordingReporter reporter;
    bool saved = true;
    if (fileSystemFull) {
        // The disk is filled only after the old file is in place, so the old file exists and only
        // the save meets the full disk.
        QVERIFY2(disk.Fill(0, why), qPrintable(why));
        saved = SaveBatchFile(list, path, terminal.link, reporter);
    } else {
        // The limit is held only for the duration of this save, so the checks that follow can read
        // files freely.
        const FileSizeLimit limit(200);
        saved = SaveBatchFile(list, path, terminal.link, reporter);
    }

    QVERIFY(!saved);
    QCOMPARE(ReadFile(path), old);
    QStringList after = EntriesOf(dir.path());
    // Any entry named filler is dropped before comparing, so only entries the save could have left
    // count.
    after.removeAll(QStringLiteral("filler"));
    QCOMPARE(after, before);
    QCOMPARE(reporter.results.size(), 1);
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    // The report must name the path and contain the system's text for the expected errno, via
    // qt_error_string.
    QVERIFY2(reporter.LastText().contains(path), qPrintable(reporter.LastText()));
    QVERIFY2(reporter.LastText().contains(qt_error_string(error)), qPrintable(reporter.LastText()));
}

void TestBatchFile::relativePathsResolveBesideTheBatchFirst_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected"); // "beside:" + name for the file beside the batch
    // A relative path resolves beside the batch file only when that file exists there. Otherwise
    // it stays as written, to be looked up from the current folder.
    QTest::newRow("relative, beside the batch") << "logo.png" << "beside:logo.png";
    QTest::newRow("relative in a sub-folder") << "pictures/logo.png" << "beside:pictures/logo.png";
    QTest::newRow("relative, not beside: the current folder's") << "missing.png" << "missing.png";
    QTest::newRow("absolute stays") << "/abs/logo.png" << "/abs/logo.png";
    QTest::newRow("empty stays") << "" << "";
}

void TestBatchFile::relativePathsResolveBesideTheBatchFirst() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("pictures")));
    for (const QString& name : {QStringLiteral("logo.png"), QStringLiteral("pictures/logo.png")}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (expected.startsWith(QStringLiteral("beside:"))) {
        // The 7 skips the "beside:" prefix, leaving the relative name to join with the batch
        // folder.
        expected = dir.filePath(expected.mid(7));
    }
    QCOMPARE(ResolveBatchPath(path, dir.path()), expected);

    // Loaded to run, the file's paths are resolved; loaded to edit, they stay as written.
    BatchTestTerminal terminal({});
    // The batch is written for the terminal's own size, so loading it raises no alert about the
    // resolution.
    const QString batch =
        WriteBatchFile(dir.filePath(QStringLiteral("b.obf")),
                       {QStringLiteral("<Sound Path=\"%1\"/>").arg(path)}, terminal.link.Info().width,
                       terminal.link.Info().height);
    struct NoAlerts : IBatchFileAlerts {
        void ShowBatchFileError(int) override {}
    } alerts;
    RecordingReporter reporter;
    CBatchCmdList list;
    // Loading to run resolves the path, and loading to edit keeps it exactly as written. The
    // second load replaces the list, so front() is the Sound again.
    QVERIFY(LoadBatchFileToRun(list, batch, terminal.link, alerts, reporter));
    QCOMPARE(list.front().path.Text(), expected);
    QVERIFY(LoadBatchFile(list, batch, terminal.link, alerts, reporter));
    QCOMPARE(list.front().path.Text(), path);
}

QTEST_GUILESS_MAIN(TestBatchFile)
#include "test_batch_file.moc"
