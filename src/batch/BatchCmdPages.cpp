/*
 * Builds each command page's controls and connects them to the command rules. Every page's Check
 * reads its controls and passes them with the record to a Store function, and LoadCommand writes
 * the record's fields back into the same controls. Sizes are given in dialog units derived from
 * the font metrics, so fixed widths follow the font. Pages that refer to files choose them through
 * the host's prompts, and the picture and font pages remember the chosen folder in host.folders.
 * Each page lists its entered controls with SetFields, which lets a refused entry be focused by
 * its index.
 */
#include "batch/BatchCmdPages.h"

#include "app/FileFilters.h"
#include "app/RememberedFolders.h"
#include "dialogs/ColorButton.h"
#include "dialogs/ControlId.h"
#include "link/DevLink.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace BATCHCMD {

namespace {

// Horizontal dialog units in pixels: a quarter of the average character width.
int DluX(const QWidget* widget, int units) {
    // Multiplying before dividing keeps the remainder: an average width of 7 and 40 units give 7 *
    // 40 / 4 = 70 pixels, where 7 / 4 * 40 would give 40.
    return widget->fontMetrics().averageCharWidth() * units / 4;
}

// Vertical dialog units in pixels: an eighth of the line height.
int DluY(const QWidget* widget, int units) {
    // A line height of 16 and 30 units give 16 * 30 / 8 = 60 pixels.
    return widget->fontMetrics().height() * units / 8;
}

// A caption above its control with 2 pixels between them; the layout has no parent until a page
// layout adds it and takes it over.
QVBoxLayout* Column(QWidget* top, QWidget* bottom) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(top);
    column->addWidget(bottom);
    return column;
}

// The same caption column with a row of controls below it, such as an edit with its Browse button
// or a counted edit.
QVBoxLayout* Column(QWidget* top, QLayout* bottom) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(top);
    column->addLayout(bottom);
    return column;
}

QHBoxLayout* PageRow(QWidget* page) {
    // Passing page installs the layout on the page itself; zero margins leave no border of its own
    // around the controls.
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    return row;
}

QVBoxLayout* PageColumn(QWidget* page) {
    // The vertical counterpart of PageRow, with the same 2-pixel spacing as Column.
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    return column;
}

// An edit that takes digits only from the keyboard, like the slot and pause fields.
QLineEdit* DigitsEdit(int id, QWidget* parent) {
    QLineEdit* edit = WithControlId(new QLineEdit(parent), id);
    // The validator checks characters only: the empty text and leading zeros pass, and the size of
    // the number is not checked here.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // Ten characters are the most the edit accepts from typing or setText.
    edit->setMaxLength(10);
    return edit;
}

// Fills a list of glyph sizes: "%d x %d" with the packed size as value.
void FillSizes(QComboBox* list, std::span<const CmdSize> sizes) {
    // Each item's data is the packed size, so SelectSize and ChosenSize find entries by value
    // rather than by position in the list.
    for (const CmdSize& size : sizes) {
        list->addItem(SizeEntryText(size), SizeEntryValue(size));
    }
}

void SelectSize(QComboBox* list, CmdSize size) {
    // findData gives -1 for a size the list does not hold, and setCurrentIndex(-1) leaves no item
    // current; ChosenSize then answers nullopt for it.
    list->setCurrentIndex(list->findData(SizeEntryValue(size)));
}

std::optional<CmdSize> ChosenSize(const QComboBox* list) {
    // With no item current the rule receives nullopt instead of a size, and it decides how to
    // answer.
    if (list->currentIndex() < 0) {
        return std::nullopt;
    }
    const qint32 value = list->currentData().toInt();
    return CmdSize{PackedLow(value), PackedHigh(value)};
}

// A position box that holds every value a file can hold, so an untouched position stores unchanged.
QSpinBox* PositionBox(int id, QWidget* parent) {
    QSpinBox* box = WithControlId(new QSpinBox(parent), id);
    // A QSpinBox defaults to 0..99 and clamps what it is given, so a loaded x of -5 or 200 would
    // change; the full qint32 range keeps every stored value as it was.
    box->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    box->setFixedWidth(DluX(parent, 40));
    return box;
}

// The edit with a count of its characters beside it, shown near the field's limit and red beyond it.
QHBoxLayout* CountedEdit(QLineEdit* edit, int maxLength) {
    // The count label is a sibling of the edit, named after it with the suffix count.
    auto* count = new QLabel(edit->parentWidget());
    count->setObjectName(edit->objectName() + QStringLiteral("count"));
    const auto update = [edit, count, maxLength] {
        const int length = int(edit->text().size());
        constexpr int kNearLimit = 16;
        // With maxLength 128 the count appears from 113 characters on, reads 113/128, and turns
        // red from 129; the length is counted in QString units.
        count->setVisible(length > maxLength - kNearLimit);
        count->setText(QStringLiteral("%1/%2").arg(length).arg(maxLength));
        count->setStyleSheet(length > maxLength ? QStringLiteral("color: red") : QString());
    };
    // The count label is the connection's context, so the update stops when the label is
    // destroyed.
    QObject::connect(edit, &QLineEdit::textChanged, count, update);
    // Runs once now so the label matches the edit's current text before any change.
    update();
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(count);
    return row;
}

// "图象编号（0–63）：" with the connected terminal's slots; without a terminal the plain label.
QString SlotLabelText(const CDevLink& link) {
    // Info() is read only while connected; 64 pictures give the range 0–63, and no connection or a
    // count of zero or less gives the label without a range.
    const int slotCount = link.IsConnected() ? link.Info().maxPictures : 0;
    if (slotCount <= 0) {
        return QCoreApplication::translate("BatchCmdPages", "图象编号：");
    }
    return QCoreApplication::translate("BatchCmdPages", "图象编号（0–%1）：").arg(slotCount - 1);
}

CColorButton* SwatchButton(int id, const QString& caption, BatchCfgHost& host, QWidget* parent) {
    CColorButton* button = WithControlId(new CColorButton(caption, parent), id);
    // The chooser comes from the host's prompts, so a test can answer the colour dialog without a
    // modal loop.
    button->SetColorChooser(host.prompts.chooseColor);
    button->setMinimumSize(DluX(parent, 64), DluY(parent, 30));
    return button;
}

} // namespace

CBatchCmdPageBlank::CBatchCmdPageBlank(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    // The page has no entered fields, so a refusal finds nothing to focus.
    auto* text = new QLabel(QCoreApplication::translate("BatchCmdPages", "该命令没有可配置参数"), this);
    text->setAlignment(Qt::AlignRight | Qt::AlignTop);
    PageRow(this)->addWidget(text);
}

CBatchCmdPageMode::CBatchCmdPageMode(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    // Both radio buttons go into one group, which is exclusive by default, so clicking one
    // unchecks the other.
    m_modeZero = WithControlId(new QRadioButton(QCoreApplication::translate("BatchCmdPages", "模式0"), this), 8520);
    m_modeOne = WithControlId(new QRadioButton(QCoreApplication::translate("BatchCmdPages", "模式1"), this), 8521);
    auto* group = new QButtonGroup(this);
    group->addButton(m_modeZero);
    group->addButton(m_modeOne);
    QHBoxLayout* row = PageRow(this);
    row->addStretch();
    row->addWidget(m_modeZero, 0, Qt::AlignTop);
    row->addWidget(m_modeOne, 0, Qt::AlignTop);
}

StoreResult CBatchCmdPageMode::Check(const CBatchCmdData& record) {
    // The rule receives a single flag: true when mode 0 is checked and false otherwise.
    return StoreMode(record, m_modeZero->isChecked());
}

void CBatchCmdPageMode::LoadCommand(const CBatchCmdData& record) {
    // A mode other than 0 or 1 checks neither choice; an exclusive group cannot show that.
    m_modeZero->group()->setExclusive(false);
    m_modeZero->setChecked(record.mode == 0);
    m_modeOne->setChecked(record.mode == 1);
    // Exclusivity comes back after loading, so the user's clicks again switch between the two
    // choices.
    m_modeZero->group()->setExclusive(true);
}

CBatchCmdPageBaud::CBatchCmdPageBaud(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    auto* note =
        new QLabel(QCoreApplication::translate(
                       "BatchCmdPages", "提示：设置终端波特率以后需要重启终端才生效，设置电脑波特率以后会即时影响后面的"
                                        "命令，所以请保证双方的波特率匹配。"),
                   this);
    note->setWordWrap(true);
    m_rates = WithControlId(new QComboBox(this), 8522);
    // The offered rates depend on the link's Info when the page is built; each item's data is the
    // baud value that LoadCommand looks up and Check reads.
    for (const BaudRow& row : OfferedBaudRows(m_host.link.Info())) {
        m_rates->addItem(LoadString(row.textId), row.baud);
    }
    m_rates->setFixedWidth(DluX(this, 80));
    QHBoxLayout* row = PageRow(this);
    row->addWidget(note, 1);
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "波特率："), this), m_rates));
}

StoreResult CBatchCmdPageBaud::Check(const CBatchCmdData& record) {
    const std::optional<int> chosen =
        m_rates->currentIndex() < 0 ? std::nullopt : std::optional<int>(m_rates->currentData().toInt());
    // The link's Info goes to the rule as well, so the chosen rate is judged against the terminal
    // as it is known now.
    return StoreBaud(record, chosen, m_host.link.Info());
}

void CBatchCmdPageBaud::LoadCommand(const CBatchCmdData& record) {
    // A baud that is not among the offered rates leaves no item current, and Check then passes
    // nullopt.
    m_rates->setCurrentIndex(m_rates->findData(record.baud));
}

CBatchCmdPagePicture::CBatchCmdPagePicture(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_fileLabel = WithControlId(new QLabel(QCoreApplication::translate("BatchCmdPages", "图象文件："), this), 8532);
    m_path = WithControlId(new QLineEdit(this), 8533);
    m_browse = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdPages", "浏览"), this), 8534);
    m_keepAspectRatio =
        WithControlId(new QCheckBox(QCoreApplication::translate("BatchCmdPages", "保持纵横比"), this), 8535);
    m_bkColor = SwatchButton(8536, QCoreApplication::translate("BatchCmdPages", "背景颜色"), host, this);
    m_slotLabel = WithControlId(new QLabel(QCoreApplication::translate("BatchCmdPages", "图象编号："), this), 8530);
    m_slot = DigitsEdit(8531, this);
    m_slot->setFixedWidth(DluX(this, 60));
    // Field 0 is the path and field 1 the slot; FocusField skips whichever of the two is hidden
    // for the kind being edited.
    SetFields({m_path, m_slot});
    connect(m_browse, &QPushButton::clicked, this, &CBatchCmdPagePicture::Browse);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(m_browse);
    fileRow->addWidget(m_keepAspectRatio);
    QHBoxLayout* row = PageRow(this);
    row->addLayout(Column(m_fileLabel, fileRow), 1);
    row->addWidget(m_bkColor);
    row->addLayout(Column(m_slotLabel, m_slot));
}

// One page serves four kinds: sending a picture uses the file controls, and the other picture
// kinds use only the slot number.
void CBatchCmdPagePicture::ShowFileControls(bool file) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_fileLabel, m_path, m_browse, m_keepAspectRatio, m_bkColor}) {
        control->setVisible(file);
    }
    m_slotLabel->setVisible(!file);
    m_slot->setVisible(!file);
}

StoreResult CBatchCmdPagePicture::Check(const CBatchCmdData& record) {
    if (record.kind == CmdKind::SendPicture) {
        // batchFolder is passed so that a relative path can be looked for beside the batch file.
        return StoreSendPicture(record, m_path->text(), m_keepAspectRatio->isChecked(), m_bkColor->Color(),
                                m_host.batchFolder);
    }
    return StorePictureId(record, m_slot->text());
}

void CBatchCmdPagePicture::LoadCommand(const CBatchCmdData& record) {
    const bool file = record.kind == CmdKind::SendPicture;
    // The controls are switched before they are filled, so the page shows only the set the
    // record's kind uses.
    ShowFileControls(file);
    if (file) {
        m_path->setText(record.path.Text());
        m_keepAspectRatio->setChecked(record.keepAspectRatio != 0);
        m_bkColor->SetColor(record.bkColor);
    } else {
        m_slot->setText(UnsignedFieldText(record.id));
        // The slot label is rebuilt on each load, so its range follows the current connection.
        m_slotLabel->setText(SlotLabelText(m_host.link));
    }
}

void CBatchCmdPagePicture::Browse() {
    // With no filter function set the dialog gets an empty filter.
    const QString filter = m_host.prompts.pictureFilter ? m_host.prompts.pictureFilter() : QString();
    const QString chosen =
        m_host.prompts.chooseOpenFile(this, DialogStart(m_host.folders.picture, m_path->text()), filter);
    // A cancelled dialog returns an empty path and leaves both the field and the remembered folder
    // as they were.
    if (chosen.isEmpty()) {
        return;
    }
    m_path->setText(chosen);
    // Only a chosen file updates the picture folder where the next dialog starts.
    m_host.folders.picture = FolderOfChosenPath(chosen);
}

CBatchCmdPageFont::CBatchCmdPageFont(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_sizes = WithControlId(new QComboBox(this), 8540);
    FillSizes(m_sizes, FontLibrarySizes());
    m_sizes->setFixedWidth(DluX(this, 60));
    m_path = WithControlId(new QLineEdit(this), 8541);
    auto* browse = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdPages", "浏览"), this), 8542);
    connect(browse, &QPushButton::clicked, this, &CBatchCmdPageFont::Browse);
    // Field 0 is the size list and field 1 the path.
    SetFields({m_sizes, m_path});

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(browse);
    QHBoxLayout* row = PageRow(this);
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "字体尺寸："), this), m_sizes));
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "字库文件："), this), fileRow), 1);
}

StoreResult CBatchCmdPageFont::Check(const CBatchCmdData& record) {
    // An unselected size reaches the rule as nullopt; batchFolder lets a relative library path be
    // found beside the batch file.
    return StoreSendFont(record, ChosenSize(m_sizes), m_path->text(), m_host.batchFolder);
}

void CBatchCmdPageFont::LoadCommand(const CBatchCmdData& record) {
    // The font page reads record.size, while the text page selects from record.font.
    SelectSize(m_sizes, record.size);
    m_path->setText(record.path.Text());
}

void CBatchCmdPageFont::Browse() {
    // Starts in the remembered font folder, with the filter built from a string table entry.
    const QString chosen = m_host.prompts.chooseOpenFile(this, DialogStart(m_host.folders.font, m_path->text()),
                                                         DialogFilter(LoadString(20202)));
    if (chosen.isEmpty()) {
        return;
    }
    m_path->setText(chosen);
    m_host.folders.font = FolderOfChosenPath(chosen);
}

CBatchCmdPageText::CBatchCmdPageText(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_sizes = WithControlId(new QComboBox(this), 8550);
    // The text page offers TextFontSizes, a different list from the font library page.
    FillSizes(m_sizes, TextFontSizes());
    m_sizes->setFixedWidth(DluX(this, 60));
    m_x = PositionBox(8552, this);
    m_y = PositionBox(8553, this);
    m_text = WithControlId(new QLineEdit(this), 8551);
    // Only three controls get field indices, size, X and text; the Y box has none.
    SetFields({m_sizes, m_x, m_text});
    QHBoxLayout* row = PageRow(this);
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "字体尺寸："), this), m_sizes));
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "X："), this), m_x));
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "Y："), this), m_y));
    // The count warns against the capacity of a 128-character text.
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "显示信息："), this),
                          CountedEdit(m_text, CappedText<128>::kMaxLength)),
                   1);
}

StoreResult CBatchCmdPageText::Check(const CBatchCmdData& record) {
    // Both boxes go to the rule as one CmdPoint.
    return StoreShowText(record, ChosenSize(m_sizes), CmdPoint{m_x->value(), m_y->value()}, m_text->text());
}

void CBatchCmdPageText::LoadCommand(const CBatchCmdData& record) {
    SelectSize(m_sizes, record.font);
    m_x->setValue(record.position.x);
    m_y->setValue(record.position.y);
    m_text->setText(record.text.Text());
}

CBatchCmdPageColor::CBatchCmdPageColor(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_fore = SwatchButton(8561, QCoreApplication::translate("BatchCmdPages", "前景色"), host, this);
    m_back = SwatchButton(8560, QCoreApplication::translate("BatchCmdPages", "背景色"), host, this);
    QHBoxLayout* row = PageRow(this);
    row->addStretch();
    row->addWidget(m_fore);
    row->addWidget(m_back);
}

StoreResult CBatchCmdPageColor::Check(const CBatchCmdData& record) {
    // Check passes the two swatches as they are shown; the page has no entered fields to focus.
    return StoreColors(record, m_fore->Color(), m_back->Color());
}

void CBatchCmdPageColor::LoadCommand(const CBatchCmdData& record) {
    m_fore->SetColor(record.fore);
    m_back->SetColor(record.back);
}

CBatchCmdPageAnchor::CBatchCmdPageAnchor(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_name = WithControlId(new QLineEdit(this), 8570);
    SetFields({m_name});
    QVBoxLayout* column = PageColumn(this);
    column->addWidget(new QLabel(QCoreApplication::translate("BatchCmdPages", "标记名称："), this));
    // The anchor name is counted against a 64-character capacity.
    column->addLayout(CountedEdit(m_name, CappedText<64>::kMaxLength));
}

StoreResult CBatchCmdPageAnchor::Check(const CBatchCmdData& record) {
    return StoreAnchor(record, m_name->text());
}

void CBatchCmdPageAnchor::LoadCommand(const CBatchCmdData& record) {
    m_name->setText(record.name.Text());
}

CBatchCmdPageRepeat::CBatchCmdPageRepeat(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_anchor = WithControlId(new QLineEdit(this), 8571);
    m_anchor->setFixedWidth(DluX(this, 72));
    m_prompt = WithControlId(new QLineEdit(this), 8572);
    SetFields({m_anchor, m_prompt});
    QHBoxLayout* row = PageRow(this);
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "重复标记名称："), this),
                          CountedEdit(m_anchor, CappedText<64>::kMaxLength)));
    row->addLayout(Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "提示信息："), this),
                          CountedEdit(m_prompt, CappedText<128>::kMaxLength)),
                   1);
}

StoreResult CBatchCmdPageRepeat::Check(const CBatchCmdData& record) {
    // The anchor and prompt texts go to the rule as typed.
    return StoreRepeat(record, m_anchor->text(), m_prompt->text());
}

void CBatchCmdPageRepeat::LoadCommand(const CBatchCmdData& record) {
    m_anchor->setText(record.anchor.Text());
    m_prompt->setText(record.prompt.Text());
}

CBatchCmdPagePause::CBatchCmdPagePause(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    // Like the slot field, the pause time accepts digits only and leaves the range to StorePause.
    m_elapse = DigitsEdit(8580, this);
    m_elapse->setFixedWidth(DluX(this, 80));
    SetFields({m_elapse});
    QHBoxLayout* row = PageRow(this);
    row->addStretch();
    row->addLayout(
        Column(new QLabel(QCoreApplication::translate("BatchCmdPages", "暂停时间(毫秒)："), this), m_elapse));
}

StoreResult CBatchCmdPagePause::Check(const CBatchCmdData& record) {
    return StorePause(record, m_elapse->text());
}

void CBatchCmdPagePause::LoadCommand(const CBatchCmdData& record) {
    // UnsignedFieldText turns the stored time back into the text the digits field shows.
    m_elapse->setText(UnsignedFieldText(record.elapse));
}

CBatchCmdPageSound::CBatchCmdPageSound(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_path = WithControlId(new QLineEdit(this), 8582);
    auto* browse = WithControlId(new QPushButton(QCoreApplication::translate("BatchCmdPages", "浏览"), this), 8583);
    connect(browse, &QPushButton::clicked, this, &CBatchCmdPageSound::Browse);
    SetFields({m_path});
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(browse);
    QVBoxLayout* column = PageColumn(this);
    column->addWidget(new QLabel(QCoreApplication::translate("BatchCmdPages", "声音文件："), this));
    column->addLayout(fileRow);
}

StoreResult CBatchCmdPageSound::Check(const CBatchCmdData& record) {
    // As for pictures and fonts, batchFolder lets a relative sound path be looked for beside the
    // batch file.
    return StoreSound(record, m_path->text(), m_host.batchFolder);
}

void CBatchCmdPageSound::LoadCommand(const CBatchCmdData& record) {
    m_path->setText(record.path.Text());
}

void CBatchCmdPageSound::Browse() {
    // Sound files have no remembered folder: the dialog starts where the platform chooses.
    const QString chosen = m_host.prompts.chooseOpenFile(this, QString(), DialogFilter(LoadString(20203)));
    // A cancelled dialog leaves the path as it was.
    if (!chosen.isEmpty()) {
        m_path->setText(chosen);
    }
}

CBatchCmdPageMessage::CBatchCmdPageMessage(BatchCfgHost& host, QWidget* parent) : CBatchCmdPage(host, parent) {
    m_text = WithControlId(new QLineEdit(this), 8581);
    SetFields({m_text});
    QVBoxLayout* column = PageColumn(this);
    column->addWidget(new QLabel(QCoreApplication::translate("BatchCmdPages", "提示信息："), this));
    // The message text has the largest capacity of the pages, 260 characters.
    column->addLayout(CountedEdit(m_text, CappedText<260>::kMaxLength));
}

StoreResult CBatchCmdPageMessage::Check(const CBatchCmdData& record) {
    return StoreMessage(record, m_text->text());
}

void CBatchCmdPageMessage::LoadCommand(const CBatchCmdData& record) {
    m_text->setText(record.message.Text());
}

} // namespace BATCHCMD
