// The batch command model: catalogue, availability, templates, capped texts and
// the rules by which parameter pages store what the user entered.
#include "BatchTestTerminal.h"

#include "batch/BatchCmd.h"
#include "batch/BatchCmdRules.h"
#include "link/DevInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace BATCHCMD;

Q_DECLARE_METATYPE(BATCHCMD::CmdKind)

namespace {

// Reduces a command list to its kinds, in list order, so a filled catalogue can be compared with
// an expected order without comparing every other field of each record.
QList<CmdKind> KindsOf(const CBatchCmdList& list) {
    QList<CmdKind> kinds;
    for (const CBatchCmdData& record : list) {
        kinds.append(record.kind);
    }
    return kinds;
}

// The order CommandCatalogue must yield, 17 kinds in all; availability rows build their
// expectations from this list, so a new kind has to be inserted here at its catalogue position.
const QList<CmdKind> kCatalogueOrder = {
    CmdKind::SetMode,     CmdKind::SetBaud,     CmdKind::SetPCBaud,    CmdKind::ClearScreen,      CmdKind::SendPicture,
    CmdKind::SavePicture, CmdKind::ShowPicture, CmdKind::ClearPicture, CmdKind::ClearAllPictures, CmdKind::SendFont,
    CmdKind::ShowText,    CmdKind::SetColor,    CmdKind::Anchor,       CmdKind::Repeat,           CmdKind::Pause,
    CmdKind::Message,     CmdKind::Sound,
};

// Removes each listed kind and keeps the rest in catalogue order; for example {SetMode, SendFont}
// leaves 15 kinds.
QList<CmdKind> CatalogueWithout(std::initializer_list<CmdKind> missing) {
    QList<CmdKind> kinds = kCatalogueOrder;
    for (CmdKind kind : missing) {
        kinds.removeAll(kind);
    }
    return kinds;
}

// A default record of the kind with both catalogue text ids set, the shape the code under test is
// expected to produce once texts are attached.
CBatchCmdData WithText(CmdKind kind, quint32 nameId, quint32 descriptionId) {
    CBatchCmdData record = CBatchCmdData::OfKind(kind);
    record.nameTextId = nameId;
    record.descriptionTextId = descriptionId;
    return record;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestBatchModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void catalogueRowsCarryTheirTexts();
    void elementNamesMatchWithoutLetterCase();
    void availability_data();
    void availability();
    void invalidCodesAreNeverAvailable();
    void templatesHaveOnlyTheirDefaults();
    void attachCatalogueTextsKeepsUnknownKinds();
    void cappedTexts_data();
    void cappedTexts();
    void unsignedNumbers_data();
    void unsignedNumbers();
    void rejectionLeavesTheRecordAndReports();
    void baudRates_data();
    void baudRates();
    void fontLibraryNeedsSizeThenFile();
    void showTextNeedsAnOfferedSizeAndKeepsPosition();
    void filesMustExist();
    void colorsWithoutChoiceStoreBlack();
    void textsLongerThanTheirFieldsAreRefused_data();
    void textsLongerThanTheirFieldsAreRefused();

private:
    // Holds files that must exist on disk for the store rules. Its own path doubles as a name that
    // exists but is a directory, which font and sound paths must refuse.
    QTemporaryDir m_dir;
};

void TestBatchModel::catalogueRowsCarryTheirTexts() {
    QList<CmdKind> order;
    for (const BatchCmdKindInfo& row : CommandCatalogue()) {
        order.append(row.kind);
        // The row's element name is the failure message, so a row with an empty text is named in
        // the output.
        QVERIFY2(!LoadString(int(row.nameTextId)).isEmpty(), row.elementName);
        QVERIFY2(!LoadString(int(row.descriptionTextId)).isEmpty(), row.elementName);
    }
    // Catalogue order is compared after the loop so that all text failures are reported before any
    // order mismatch.
    QCOMPARE(order, kCatalogueOrder);
    // Message and Pause run the other way from their text numbers.
    QCOMPARE(FindKindInfo(CmdKind::Message)->nameTextId, 20134u);
    QCOMPARE(FindKindInfo(CmdKind::Pause)->nameTextId, 20133u);
    // Pins the table entry behind the Pause name id and not just the id, so swapping the two
    // strings in the table would also fail.
    QCOMPARE(LoadString(int(FindKindInfo(CmdKind::Pause)->nameTextId)), QStringLiteral("[电脑] 暂停"));
}

void TestBatchModel::elementNamesMatchWithoutLetterCase() {
    // Initialised so the out-parameter holds a defined value even when a lookup fails.
    CmdKind kind{};
    QVERIFY(KindFromElementName(u"sendpicture", kind));
    QCOMPARE(kind, CmdKind::SendPicture);
    QVERIFY(KindFromElementName(u"SETPCBAUD", kind));
    QCOMPARE(kind, CmdKind::SetPCBaud);
    // Only whole names match: a trailing letter and the empty name are both refused, so the match
    // is not a prefix test.
    QVERIFY(!KindFromElementName(u"SendPictures", kind));
    QVERIFY(!KindFromElementName(u"", kind));
}

// A terminal is described by three values. From the rows: a nonzero hardFont removes SendFont, and
// a closed port or modeSupport 0 removes SetMode. The other 15 kinds stay in every row.
void TestBatchModel::availability_data() {
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<int>("modeSupport");
    QTest::addColumn<int>("hardFont");
    QTest::addColumn<QList<CmdKind>>("offered");

    QTest::newRow("everything usable") << true << 1 << 0 << kCatalogueOrder;
    QTest::newRow("hard font set") << true << 1 << 1 << CatalogueWithout({CmdKind::SendFont});
    QTest::newRow("mode support 0 as after detection") << true << 0 << 0 << CatalogueWithout({CmdKind::SetMode});
    QTest::newRow("port closed") << false << 1 << 0 << CatalogueWithout({CmdKind::SetMode});
    QTest::newRow("port closed, terminal information reset")
        << false << 0 << 1 << CatalogueWithout({CmdKind::SetMode, CmdKind::SendFont});
}

void TestBatchModel::availability() {
    QFETCH(bool, portOpen);
    QFETCH(int, modeSupport);
    QFETCH(int, hardFont);
    QFETCH(QList<CmdKind>, offered);
    const BatchTestTerminal terminal({portOpen, modeSupport, hardFont});

    // The list starts with a Pause record; because the expected list never contains it,
    // FillCatalogue must replace the list's contents rather than append to them.
    CBatchCmdList catalogue = {CBatchCmdData::OfKind(CmdKind::Pause)};
    FillCatalogue(catalogue, terminal.link);
    QCOMPARE(KindsOf(catalogue), offered);
    // Every catalogue kind is also checked one at a time, so IsBatchCmdAvailable has to agree with
    // FillCatalogue, including for the kinds that are left out.
    for (CmdKind kind : kCatalogueOrder) {
        QCOMPARE(IsBatchCmdAvailable(kind, terminal.link), offered.contains(kind));
    }
}

void TestBatchModel::invalidCodesAreNeverAvailable() {
    // A default terminal, which templatesHaveOnlyTheirDefaults shows offers all 17 kinds, so any
    // refusal here comes from the code value alone.
    const BatchTestTerminal terminal({});
    for (qint32 code : {-1, 11, 255, 262, 0x7FFFFFFF}) {
        // The code is printed on failure because the loop covers several values in one case.
        QVERIFY2(!IsBatchCmdAvailable(CmdKind(code), terminal.link), qPrintable(QString::number(code)));
    }
}

void TestBatchModel::templatesHaveOnlyTheirDefaults() {
    const BatchTestTerminal terminal({});
    CBatchCmdList catalogue;
    FillCatalogue(catalogue, terminal.link);
    QCOMPARE(catalogue.size(), size_t(17));
    // Each template must equal a default record of its kind plus its catalogue texts. The only
    // other fields allowed to differ are the three set below: keepAspectRatio 1 for SendPicture, a
    // 16x16 font for ShowText and a white foreground for SetColor.
    for (const CBatchCmdData& record : catalogue) {
        const BatchCmdKindInfo* row = FindKindInfo(record.kind);
        CBatchCmdData expected = WithText(record.kind, row->nameTextId, row->descriptionTextId);
        if (record.kind == CmdKind::SendPicture) {
            expected.keepAspectRatio = 1;
        }
        if (record.kind == CmdKind::ShowText) {
            expected.font = CmdSize{16, 16};
        }
        if (record.kind == CmdKind::SetColor) {
            expected.fore = 0xFFFFFF;
        }
        // The whole record is compared, so any further default that FillCatalogue sets makes this
        // fail.
        QVERIFY2(record == expected, row->elementName);
    }
}

void TestBatchModel::attachCatalogueTextsKeepsUnknownKinds() {
    // Kind 999 has no catalogue row. Its ids 7 and 8 must survive AttachCatalogueTexts, and the
    // list keeps its length and order.
    CBatchCmdList list = {CBatchCmdData::OfKind(CmdKind::Message), WithText(CmdKind(999), 7, 8),
                          CBatchCmdData::OfKind(CmdKind::Pause)};
    AttachCatalogueTexts(list);
    const CBatchCmdList expected = {WithText(CmdKind::Message, 20134, 20154), WithText(CmdKind(999), 7, 8),
                                    WithText(CmdKind::Pause, 20133, 20153)};
    QVERIFY(list == expected);
}

void TestBatchModel::cappedTexts_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("kept");

    const QString emoji = QStringLiteral("😀");
    // path and message keep at most 259 UTF-16 units, counted in code units, not in characters
    // shown.
    QTest::newRow("300 characters keep 259") << QString(300, u'p') << QString(259, u'p');
    QTest::newRow("259 characters stay whole") << QString(259, u'p') << QString(259, u'p');
    // 258 units plus a two-unit emoji makes 260, one over the cap; the emoji is dropped whole so
    // no lone surrogate is left, and 258 units remain.
    QTest::newRow("pair across the limit is dropped whole") << QString(258, u'p') + emoji << QString(258, u'p');
    // 257 units plus the emoji makes exactly 259, so the emoji stays and the trailing x, the 260th
    // unit, is cut.
    QTest::newRow("pair before the limit stays") << QString(257, u'p') + emoji + u'x' << QString(257, u'p') + emoji;
    // Each of these Chinese characters is a single UTF-16 unit, so 300 are cut to 259 just like
    // ASCII.
    QTest::newRow("Chinese counts one per character") << QString(300, u'图') << QString(259, u'图');
}

void TestBatchModel::cappedTexts() {
    QFETCH(QString, input);
    QFETCH(QString, kept);
    CBatchCmdData record;
    // The cap is applied when the text is assigned; Text() returns what was kept.
    record.path = input;
    QCOMPARE(record.path.Text(), kept);
    record.message = input;
    QCOMPARE(record.message.Text(), kept);
}

void TestBatchModel::unsignedNumbers_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("value");

    // Text must be plain decimal digits, with blanks allowed only around them; signs, hex prefixes
    // and trailing letters are refused.
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("letters") << QStringLiteral("abc") << false << 0;
    QTest::newRow("digits then letters") << QStringLiteral("12a") << false << 0;
    QTest::newRow("minus sign") << QStringLiteral("-1") << false << 0;
    QTest::newRow("plus sign") << QStringLiteral("+5") << false << 0;
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << false << 0;
    QTest::newRow("zero") << QStringLiteral("0") << true << 0;
    QTest::newRow("blanks around") << QStringLiteral(" 42 ") << true << 42;
    // No terminal limit is applied here: slot 5000 is stored as typed.
    QTest::newRow("slot beyond any terminal") << QStringLiteral("5000") << true << 5000;
    QTest::newRow("largest positive") << QStringLiteral("2147483647") << true << 2147483647;
    // A field shows a negative value from a file in its unsigned form; it stores back unchanged.
    QTest::newRow("unsigned form of -1") << QStringLiteral("4294967295") << true << -1;
    // 2147483648 is 2^31, which reads back as the lowest qint32; likewise 4294967295 (2^32 - 1)
    // reads back as -1.
    QTest::newRow("unsigned form of the lowest") << QStringLiteral("2147483648") << true << int(0x80000000u);
    // 2^32 no longer fits in 32 bits and is refused rather than wrapped to 0.
    QTest::newRow("beyond 32 bits") << QStringLiteral("4294967296") << false << 0;
    QTest::newRow("far too large") << QStringLiteral("99999999999999999999999") << false << 0;
}

void TestBatchModel::unsignedNumbers() {
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(int, value);

    // The same text goes through two store rules that share the parse but report different
    // rejection ids.
    const StoreResult pause = StorePause(CBatchCmdData::OfKind(CmdKind::Pause), typed);
    QCOMPARE(pause.IsAccepted(), accepted);
    const StoreResult slot = StorePictureId(CBatchCmdData::OfKind(CmdKind::SavePicture), typed);
    QCOMPARE(slot.IsAccepted(), accepted);
    if (accepted) {
        QCOMPARE(pause.Record().elapse, value);
        QCOMPARE(slot.Record().id, value);
        // Round trip: the text a field shows for a stored value must parse back to that value, for
        // example -1 shows as 4294967295 and reads back as -1.
        QCOMPARE(ParseUnsignedField(UnsignedFieldText(value)), std::optional<qint32>(value));
    } else {
        // Expected rejection ids: 20725 for a pause and 20721 for a picture slot.
        QCOMPARE(pause.RejectionId(), 20725);
        QCOMPARE(slot.RejectionId(), 20721);
    }
}

void TestBatchModel::rejectionLeavesTheRecordAndReports() {
    CBatchCmdData record = CBatchCmdData::OfKind(CmdKind::Pause);
    record.elapse = 300;
    // Collects every result that ApplyStore reports, so the count shows whether anything was
    // reported.
    RecordingReporter reporter;

    // On rejection ApplyStore returns false, leaves the record's 300 in place and reports exactly
    // one Failure carrying the rejection text.
    QVERIFY(!ApplyStore(StorePause(record, QStringLiteral("1s")), record, reporter));
    QCOMPARE(record.elapse, 300);
    QCOMPARE(reporter.results.size(), 1);
    QCOMPARE(reporter.LastKind(), ResultKind::Failure);
    QCOMPARE(reporter.LastText(), LoadString(20725));

    // On acceptance the stored record is copied back and nothing is reported, so the count stays
    // at 1.
    QVERIFY(ApplyStore(StorePause(record, QStringLiteral("1000")), record, reporter));
    QCOMPARE(record.elapse, 1000);
    QCOMPARE(reporter.results.size(), 1);
}

void TestBatchModel::baudRates_data() {
    QTest::addColumn<int>("maxBaud");
    QTest::addColumn<int>("offeredCount");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("accepted");

    // With maxBaud 115200, ten table rates are offered from the one with text 20031 up to 115200;
    // with 921600 there are thirteen.
    QTest::newRow("fastest offered") << 115200 << 10 << 115200 << true;
    QTest::newRow("slowest offered") << 115200 << 10 << 1200 << true;
    QTest::newRow("above MaxBaud") << 115200 << 10 << 230400 << false;
    QTest::newRow("not a table rate") << 115200 << 10 << 1000 << false;
    QTest::newRow("nothing chosen") << 115200 << 10 << 0 << false;
    QTest::newRow("fast terminal") << 921600 << 13 << 921600 << true;
}

void TestBatchModel::baudRates() {
    QFETCH(int, maxBaud);
    QFETCH(int, offeredCount);
    QFETCH(int, chosen);
    QFETCH(bool, accepted);
    CDevInfo info;
    info.maxBaud = maxBaud;

    const std::vector<BaudRow> offered = OfferedBaudRows(info);
    QCOMPARE(int(offered.size()), offeredCount);
    QCOMPARE(offered.front().textId, 20031);
    // The last offered row is always the terminal's own maximum rate.
    QCOMPARE(offered.back().baud, maxBaud);

    // A chosen value of 0 in the rows stands for no selection and is passed as nullopt.
    const std::optional<int> choice = chosen != 0 ? std::optional<int>(chosen) : std::nullopt;
    // Terminal and PC rate commands are held to the same table of rates the terminal offers.
    for (CmdKind kind : {CmdKind::SetBaud, CmdKind::SetPCBaud}) {
        const StoreResult result = StoreBaud(CBatchCmdData::OfKind(kind), choice, info);
        QCOMPARE(result.IsAccepted(), accepted);
        // One comparison covers both outcomes: the stored baud when accepted, rejection id 20720
        // when refused.
        QCOMPARE(result.IsAccepted() ? result.Record().baud : result.RejectionId(), accepted ? chosen : 20720);
    }
}

void TestBatchModel::fontLibraryNeedsSizeThenFile() {
    // An empty file is enough; only its existence as a file is checked.
    const QString font = m_dir.filePath(QStringLiteral("song16x32.fnt"));
    QFile file(font);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const CBatchCmdData record = CBatchCmdData::OfKind(CmdKind::SendFont);

    // With neither a size nor a file, the size rejection 20724 is reported, so size is checked
    // before the file.
    QCOMPARE(StoreSendFont(record, std::nullopt, QString()).RejectionId(), 20724);
    // 20x20 is not in FontLibrarySizes and is refused even though the file exists.
    QCOMPARE(StoreSendFont(record, CmdSize{20, 20}, font).RejectionId(), 20724);
    // 6x10 is accepted for ShowText below, but it is not a font library size.
    QCOMPARE(StoreSendFont(record, CmdSize{6, 10}, font).RejectionId(), 20724);
    QCOMPARE(StoreSendFont(record, CmdSize{16, 32}, m_dir.filePath(QStringLiteral("missing.fnt"))).RejectionId(),
             20723);
    // The directory itself exists yet is refused with the same id as an absent file.
    QCOMPARE(StoreSendFont(record, CmdSize{16, 32}, m_dir.path()).RejectionId(), 20723);

    const StoreResult stored = StoreSendFont(record, CmdSize{16, 32}, font);
    QVERIFY(stored.IsAccepted());
    QCOMPARE(stored.Record().size, (CmdSize{16, 32}));
    QCOMPARE(stored.Record().path.Text(), font);
    // The last font library size is 16x32, which the size list shows as "16 x 32".
    QCOMPARE(SizeEntryText(FontLibrarySizes().back()), QStringLiteral("16 x 32"));
    QCOMPARE(SizeEntryValue(FontLibrarySizes().back()), 2097168);
}

void TestBatchModel::showTextNeedsAnOfferedSizeAndKeepsPosition() {
    CBatchCmdData record = CBatchCmdData::OfKind(CmdKind::ShowText);
    record.position = {40, 20};

    // The size must be one of TextFontSizes, which has 7 entries; 20x20 and no size at all both
    // get 20724.
    QCOMPARE(StoreShowText(record, CmdSize{20, 20}, {}, QStringLiteral("hi")).RejectionId(), 20724);
    QCOMPARE(StoreShowText(record, std::nullopt, {}, QStringLiteral("hi")).RejectionId(), 20724);

    // A text longer than its field is refused, not cut, and the text is the field to mend.
    const StoreResult tooLong = StoreShowText(record, CmdSize{6, 10}, {40, 20}, QString(128, u'字'));
    QVERIFY(!tooLong.IsAccepted());
    QCOMPARE(tooLong.RejectedField(), 2);
    QCOMPARE(tooLong.RejectionText(), TooLongText(127, 128));

    // The position argument replaces the record's {40, 20}, as the stored {40, 21} shows.
    const StoreResult stored = StoreShowText(record, CmdSize{6, 10}, {40, 21}, QString(127, u'字'));
    QVERIFY(stored.IsAccepted());
    QCOMPARE(stored.Record().font, (CmdSize{6, 10}));
    QCOMPARE(stored.Record().position, (CmdPoint{40, 21}));
    QCOMPARE(stored.Record().text.Text(), QString(127, u'字'));
    QCOMPARE(TextFontSizes().size(), size_t(7));
}

void TestBatchModel::filesMustExist() {
    const QString existing = m_dir.filePath(QStringLiteral("ding.wav"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString missing = m_dir.filePath(QStringLiteral("missing.wav"));
    const CBatchCmdData picture = CBatchCmdData::OfKind(CmdKind::SendPicture);
    const CBatchCmdData sound = CBatchCmdData::OfKind(CmdKind::Sound);

    // A picture path must name an existing file; both an absent name and an empty string get
    // 20722.
    QCOMPARE(StoreSendPicture(picture, missing, true, 0).RejectionId(), 20722);
    QCOMPARE(StoreSendPicture(picture, QString(), true, 0).RejectionId(), 20722);
    QCOMPARE(StoreSound(sound, missing).RejectionId(), 20726);
    // A sound path that is a directory is refused like an absent one, with 20726.
    QCOMPARE(StoreSound(sound, m_dir.path()).RejectionId(), 20726);

    // keep false stores keepAspectRatio 0, and kNoColor as the background stores 0.
    const StoreResult stored = StoreSendPicture(picture, existing, false, kNoColor);
    QVERIFY(stored.IsAccepted());
    QCOMPARE(stored.Record().keepAspectRatio, 0);
    QCOMPARE(stored.Record().bkColor, 0u);
    // An explicit background is stored as given.
    QCOMPARE(StoreSendPicture(picture, existing, true, 0xFFFFFF).Record().bkColor, 0xFFFFFFu);
    QCOMPARE(StoreSound(sound, existing).Record().path.Text(), existing);
}

void TestBatchModel::colorsWithoutChoiceStoreBlack() {
    const CBatchCmdData record = CBatchCmdData::OfKind(CmdKind::SetColor);
    // kNoColor in either position stores 0, i.e. black.
    const StoreResult none = StoreColors(record, kNoColor, kNoColor);
    QCOMPARE(none.Record().fore, 0u);
    QCOMPARE(none.Record().back, 0u);
    const StoreResult chosen = StoreColors(record, 0xFFFFFF, 255);
    QCOMPARE(chosen.Record().fore, 0xFFFFFFu);
    QCOMPARE(chosen.Record().back, 255u);
    // The boolean maps inversely: true stores mode 0, false stores mode 1.
    QCOMPARE(StoreMode(CBatchCmdData::OfKind(CmdKind::SetMode), true).Record().mode, 0);
    QCOMPARE(StoreMode(CBatchCmdData::OfKind(CmdKind::SetMode), false).Record().mode, 1);
}

void TestBatchModel::textsLongerThanTheirFieldsAreRefused_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("longest");
    // Field limits: anchor name and repeat mark 63, repeat prompt 127, message text and sound path
    // 259.
    QTest::newRow("anchor name") << int(CmdKind::Anchor) << 0 << 63;
    QTest::newRow("repeat mark") << int(CmdKind::Repeat) << 0 << 63;
    QTest::newRow("repeat prompt") << int(CmdKind::Repeat) << 1 << 127;
    QTest::newRow("message text") << int(CmdKind::Message) << 0 << 259;
    QTest::newRow("sound path") << int(CmdKind::Sound) << 0 << 259;
}

void TestBatchModel::textsLongerThanTheirFieldsAreRefused() {
    QFETCH(int, kind);
    QFETCH(int, field);
    QFETCH(int, longest);
    const CBatchCmdData record = CBatchCmdData::OfKind(CmdKind(kind));
    // Routes the value to the kind's store rule. For Repeat the field index picks which of the two
    // texts receives it, and the other is left empty.
    auto store = [&](const QString& value) {
        switch (CmdKind(kind)) {
        case CmdKind::Anchor:
            return StoreAnchor(record, value);
        case CmdKind::Repeat:
            return field == 0 ? StoreRepeat(record, value, QString()) : StoreRepeat(record, QString(), value);
        case CmdKind::Sound:
            return StoreSound(record, value);
        default:
            // Message is the only other kind in the rows.
            return StoreMessage(record, value);
        }
    };
    // One unit over the limit is refused with the limit and the actual length in the message, and
    // the field index is reported.
    const StoreResult refused = store(QString(longest + 1, u'x'));
    QVERIFY(!refused.IsAccepted());
    QCOMPARE(refused.RejectionText(), TooLongText(longest, longest + 1));
    QCOMPARE(refused.RejectedField(), field);
    // Sound is left out here because its path must also name an existing file, which a run of x
    // does not.
    if (CmdKind(kind) != CmdKind::Sound) {
        QVERIFY(store(QString(longest, u'x')).IsAccepted());
        // An empty name, mark, prompt or message is accepted, which lets anchors and repeats go
        // unnamed.
        QVERIFY(store(QString()).IsAccepted());
    }
}

// Runs under a QCoreApplication, without widgets.
QTEST_GUILESS_MAIN(TestBatchModel)
#include "test_batch_model.moc"
