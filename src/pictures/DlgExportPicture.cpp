/*
 * Lets the user choose an export format, pixel byte and channel order, and a file path. The
 * choices start from the caller's current settings or from a named preset kept in the settings
 * store. Choosing a preset fills the boxes, and changing the format rewrites the path's suffix.
 * Browse picks a file and sets the format from its extension, while Save as preset stores the
 * shown options under a name. accept refuses a path whose extension maps to no export kind and
 * reports this through the result reporter. Path, Layout, Kind and ShownOptions read the choices
 * back from the widgets.
 */
#include "pictures/DlgExportPicture.h"

#include "app/ResultReporter.h"
#include "app/SettingsStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The kinds in the order of the format box, with their filters (translated when
// shown, after the language is chosen).
const std::pair<PictureExportKind, const char*> kKinds[] = {
    {PictureExportKind::TerminalBytes, QT_TRANSLATE_NOOP("DlgExportPicture", "终端数据 (*.bin)")},
    {PictureExportKind::CHeader, QT_TRANSLATE_NOOP("DlgExportPicture", "C 头文件 (*.h)")},
    {PictureExportKind::Png, QT_TRANSLATE_NOOP("DlgExportPicture", "预览图象 (*.png)")},
};

// The same translated text is both the format box item and the file dialog's name filter, which
// lets Browse match one to the other.
QString FilterText(const char* filter) {
    return QCoreApplication::translate("DlgExportPicture", filter);
}

QString WithSuffix(const QString& path, PictureExportKind kind) {
    const QFileInfo info(path);
    // completeBaseName drops only the last suffix: "out/pic.v2.bin" keeps "out/pic.v2" and gains
    // the kind's name after a dot. A path with no suffix simply gains one.
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('.') + ExportKindName(kind));
}

} // namespace

CDlgExportPicture::CDlgExportPicture(CSettingsStore& settings, IResultReporter& reporter, const PicturePreset& current,
                                     const QString& path, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_reporter(reporter), m_current(current) {
    setWindowTitle(QCoreApplication::translate("DlgExportPicture", "导出图象"));
    m_presets = new QComboBox(this);
    m_presets->setObjectName(QStringLiteral("presets"));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("kind"));
    for (const auto& [kind, filter] : kKinds) {
        m_kind->addItem(FilterText(filter), int(kind));
    }
    m_byteOrder = new QComboBox(this);
    m_byteOrder->setObjectName(QStringLiteral("byteOrder"));
    // This item has no data, so Layout leaves byteOrder unset for it: the terminal's order is the
    // absence of a byte order.
    m_byteOrder->addItem(
        QCoreApplication::translate("DlgExportPicture", "终端的顺序（16 位高字节在前，24 位蓝、绿、红）"));
    m_byteOrder->addItem(QCoreApplication::translate("DlgExportPicture", "高字节在前 (be)"),
                         int(PixelByteOrder::HighFirst));
    m_byteOrder->addItem(QCoreApplication::translate("DlgExportPicture", "低字节在前 (le)"),
                         int(PixelByteOrder::LowFirst));
    m_channelOrder = new QComboBox(this);
    m_channelOrder->setObjectName(QStringLiteral("channelOrder"));
    m_channelOrder->addItem(QCoreApplication::translate("DlgExportPicture", "RGB（红色在高位）"),
                            int(PixelChannelOrder::Rgb));
    m_channelOrder->addItem(QCoreApplication::translate("DlgExportPicture", "BGR（蓝色在高位）"),
                            int(PixelChannelOrder::Bgr));
    // The path starts with the suffix of the caller's current format, which ShowPreset below
    // selects as well, since item 0 of the preset box is the current settings.
    m_path = new QLineEdit(WithSuffix(path, current.format), this);
    m_path->setObjectName(QStringLiteral("path"));
    auto* browse = new QPushButton(QCoreApplication::translate("DlgExportPicture", "浏览(&B)..."), this);
    auto* saveAs = new QPushButton(QCoreApplication::translate("DlgExportPicture", "保存为预设(&S)..."), this);
    saveAs->setObjectName(QStringLiteral("saveAsPreset"));

    auto* file = new QHBoxLayout;
    file->addWidget(m_path, 1);
    file->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(QCoreApplication::translate("DlgExportPicture", "预设(&P):"), m_presets);
    form->addRow(QCoreApplication::translate("DlgExportPicture", "格式(&F):"), m_kind);
    form->addRow(QCoreApplication::translate("DlgExportPicture", "字节顺序(&Y):"), m_byteOrder);
    form->addRow(QCoreApplication::translate("DlgExportPicture", "颜色顺序(&C):"), m_channelOrder);
    auto* fileLabel = new QLabel(QCoreApplication::translate("DlgExportPicture", "文件(&N):"), this);
    fileLabel->setBuddy(m_path);
    form->addRow(fileLabel, file);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QCoreApplication::translate("DlgExportPicture", "导出"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QCoreApplication::translate("DlgExportPicture", "取消"));
    buttons->addButton(saveAs, QDialogButtonBox::ResetRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 70);

    FillPresets(QString());
    ShowPreset();
    // The boxes are filled and shown before these connections, so setting them up fires none of
    // the handlers.
    connect(m_presets, &QComboBox::currentIndexChanged, this, &CDlgExportPicture::ShowPreset);
    connect(m_kind, &QComboBox::currentIndexChanged, this,
            [this] { m_path->setText(WithSuffix(m_path->text(), Kind())); });
    connect(browse, &QPushButton::clicked, this, &CDlgExportPicture::Browse);
    connect(saveAs, &QPushButton::clicked, this, &CDlgExportPicture::SaveAsPreset);
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgExportPicture::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgExportPicture::reject);
}

void CDlgExportPicture::FillPresets(const QString& select) {
    // Blocking keeps clear() and the refill from calling ShowPreset on each index change, so the
    // boxes keep what they show.
    const QSignalBlocker quiet(m_presets);
    m_presets->clear();
    // Item 0 carries no data, so ChosenPresetName returns empty for it and ChosenPreset gives no
    // preset.
    m_presets->addItem(QCoreApplication::translate("DlgExportPicture", "当前设置"));
    for (const QString& name : PicturePresetNames(m_settings)) {
        m_presets->addItem(name, name);
    }
    // findData gives -1 for an empty or unknown name, and max turns that into item 0.
    m_presets->setCurrentIndex(std::max(0, m_presets->findData(select)));
}

QString CDlgExportPicture::ChosenPresetName() const {
    return m_presets->currentData().toString();
}

std::optional<PicturePreset> CDlgExportPicture::ChosenPreset() const {
    const QString name = ChosenPresetName();
    // An empty result makes ShowPreset and ShownOptions fall back to the caller's current
    // settings.
    return name.isEmpty() ? std::nullopt : LoadPicturePreset(m_settings, name);
}

void CDlgExportPicture::ShowPreset() {
    const PicturePreset preset = ChosenPreset().value_or(m_current);
    // A preset without a byte order selects item 0, the terminal's order.
    m_byteOrder->setCurrentIndex(preset.layout.byteOrder ? m_byteOrder->findData(int(*preset.layout.byteOrder)) : 0);
    m_channelOrder->setCurrentIndex(m_channelOrder->findData(int(preset.layout.channelOrder)));
    // Changing the kind fires the suffix handler, so choosing a preset of another format also
    // renames the path's suffix.
    ShowKind(preset.format);
}

void CDlgExportPicture::ShowKind(PictureExportKind kind) {
    // A kind missing from kKinds gives -1, which leaves no item selected.
    m_kind->setCurrentIndex(m_kind->findData(int(kind)));
}

QString CDlgExportPicture::Path() const {
    return m_path->text().trimmed();
}

PixelLayout CDlgExportPicture::Layout() const {
    PixelLayout layout;
    // Item 0 holds an invalid variant, which leaves byteOrder empty.
    if (m_byteOrder->currentData().isValid()) {
        layout.byteOrder = PixelByteOrder(m_byteOrder->currentData().toInt());
    }
    layout.channelOrder = PixelChannelOrder(m_channelOrder->currentData().toInt());
    return layout;
}

PictureExportKind CDlgExportPicture::Kind() const {
    return PictureExportKind(m_kind->currentData().toInt());
}

PicturePreset CDlgExportPicture::ShownOptions() const {
    // Starting from the preset or the current settings keeps the fields the dialog does not show.
    // Only the layout and the format come from the boxes.
    PicturePreset options = ChosenPreset().value_or(m_current);
    options.layout = Layout();
    options.format = Kind();
    return options;
}

void CDlgExportPicture::Browse() {
    QFileDialog dialog(this, QCoreApplication::translate("DlgExportPicture", "导出图象"),
                       QFileInfo(Path()).absolutePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const auto& [kind, filter] : kKinds) {
        filters.append(FilterText(filter));
    }
    dialog.setNameFilters(filters);
    // Matching by the format box's text works because both lists are built from FilterText of the
    // same entries.
    dialog.selectNameFilter(m_kind->currentText());
    dialog.setDefaultSuffix(ExportKindName(Kind()));
    dialog.selectFile(QFileInfo(Path()).fileName());
    // The default suffix follows the filter the user picks, so a name typed without an extension
    // gets that kind's suffix.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& chosen) {
        for (const auto& [kind, filter] : kKinds) {
            if (FilterText(filter) == chosen) {
                dialog.setDefaultSuffix(ExportKindName(kind));
            }
        }
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    m_path->setText(chosen);
    // A chosen path whose extension names no kind leaves the format box unchanged, and accept
    // later refuses it. Blocking stops the suffix handler from rewriting the path just chosen.
    if (const std::optional<PictureExportKind> kind = ExportKindForPath(chosen)) {
        const QSignalBlocker quiet(m_kind);
        ShowKind(*kind);
    }
}

void CDlgExportPicture::SaveAsPreset() {
    bool ok = false;
    const QString name = QInputDialog::getText(this, QCoreApplication::translate("DlgExportPicture", "保存为预设"),
                                               QCoreApplication::translate("DlgExportPicture", "预设名称："),
                                               QLineEdit::Normal, ChosenPresetName(), &ok)
                             .trimmed();
    // Cancelling changes nothing. A name that trims to empty still goes to SavePicturePreset,
    // which decides whether to accept it.
    if (!ok) {
        return;
    }
    QString reason;
    if (!SavePicturePreset(m_settings, name, ShownOptions(), &reason)) {
        m_reporter.ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("DlgExportPicture", "预设未保存 %1：%2").arg(name, reason));
        return;
    }
    // The new preset is selected with signals blocked, since the boxes already show what was
    // saved.
    FillPresets(name);
    m_reporter.ShowResultText(ResultKind::Success,
                              QCoreApplication::translate("DlgExportPicture", "预设已保存 %1").arg(name));
}

void CDlgExportPicture::accept() {
    // Only the trimmed path's extension is checked. When it names no kind, the dialog stays open
    // with focus on the path.
    if (!ExportKindForPath(Path())) {
        m_reporter.ShowResultText(
            ResultKind::Failure,
            QCoreApplication::translate("DlgExportPicture", "导出文件须以 .bin、.h 或 .png 结尾：%1").arg(Path()));
        m_path->setFocus();
        return;
    }
    QDialog::accept();
}
