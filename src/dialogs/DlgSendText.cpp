/*
 * A dialog for sending text to the terminal, beside a preview widget that draws where the text
 * will land. The constructor restores the last choice from settings and connects every control to
 * UpdatePreview. Choice builds the record that both the preview and OnSend use.
 */
#include "dialogs/DlgSendText.h"

#include "dialogs/ControlId.h"
#include "dialogs/DeviceSettings.h"
#include "link/DevCommands.h"
#include "link/TerminalText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A terminal that reported no resolution is drawn at the most common one.
constexpr QSize kFallbackScreen{320, 240};
// The minimum height follows the screen's aspect: 320×240 gives 240×180.
constexpr int kPreviewWidth = 240;

} // namespace

// An empty screen size falls back to 320×240. This also keeps the width from being zero in the
// divisions here and in paintEvent.
CTextPlacementPreview::CTextPlacementPreview(QSize screen, QWidget* parent)
    : QWidget(parent), m_screen(screen.isEmpty() ? kFallbackScreen : screen) {
    setMinimumSize(kPreviewWidth, kPreviewWidth * m_screen.height() / m_screen.width());
}

void CTextPlacementPreview::SetText(const TextRecord& text) {
    m_text = text;
    update();
}

// "AB" encodes to 3 bytes, giving 2 columns and a box 32 pixels wide with a 16-pixel font. Empty
// text still gets a box one glyph wide.
QRect CTextPlacementPreview::TextBox() const {
    // Each byte of the terminal's encoding (less its terminating zero) is one
    // glyph width: an ASCII character takes one, a Chinese one two.
    const int columns = int(EncodeTerminalText(m_text.text).size()) - 1;
    return QRect(m_text.x, m_text.y, std::max(1, columns) * m_text.font.width, m_text.font.height);
}

// The terminal screen is fitted into the widget keeping its aspect, centred, and the text box is
// scaled by the same factor. For example, 320×240 in a 240×180 widget scales by 0.75, so x = 100
// draws at 75. Clipping cuts text that runs past the screen, then is turned off so the border is
// drawn whole.
void CTextPlacementPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize fitted = m_screen.scaled(size(), Qt::KeepAspectRatio);
    const QRect screen(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.fillRect(screen, Qt::black);
    const double scale = double(fitted.width()) / m_screen.width();
    const QRect box = TextBox();
    const QRectF scaled(screen.left() + box.left() * scale, screen.top() + box.top() * scale, box.width() * scale,
                        box.height() * scale);
    painter.setClipRect(screen);
    painter.fillRect(scaled, QColor(0, 120, 215));
    painter.setPen(Qt::white);
    painter.drawText(scaled, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text.text);
    painter.setClipping(false);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(screen.adjusted(0, 0, -1, -1));
}

CDlgSendText::CDlgSendText(CDevCommands& commands, QSettings& settings, QWidget* parent)
    : QDialog(parent), m_commands(commands), m_settings(settings) {
    setWindowTitle(QCoreApplication::translate("DlgSendText", "发送文字"));
    const CDevInfo& info = m_commands.Link().Info();
    const QSize screen(info.width, info.height);
    const TextRecord remembered = LoadTextSettings(m_settings);

    m_x = WithControlId(new QSpinBox(this), 8060);
    m_y = WithControlId(new QSpinBox(this), 8061);
    // A terminal that reported no width or height gets a range up to 0xFFFF. Remembered values
    // outside the range are clamped by QSpinBox.
    m_x->setRange(0, screen.width() > 0 ? screen.width() - 1 : 0xFFFF);
    m_y->setRange(0, screen.height() > 0 ? screen.height() - 1 : 0xFFFF);
    m_x->setValue(remembered.x);
    m_y->setValue(remembered.y);
    m_size = WithControlId(new QComboBox(this), 8062);
    for (const FontSize size : CDevLink::TextFontSizes()) {
        m_size->addItem(QStringLiteral("%1 x %2").arg(size.width).arg(size.height), QSize(size.width, size.height));
    }
    // A remembered size missing from the list gives -1 from findData, so the first size is
    // selected.
    m_size->setCurrentIndex(std::max(0, m_size->findData(QSize(remembered.font.width, remembered.font.height))));
    m_text = WithControlId(new QLineEdit(remembered.text, this), 8063);
    m_preview = new CTextPlacementPreview(screen, this);
    m_preview->setObjectName(QStringLiteral("TextPreview"));

    auto* form = new QFormLayout;
    form->addRow(QCoreApplication::translate("DlgSendText", "X(&X)："), m_x);
    form->addRow(QCoreApplication::translate("DlgSendText", "Y(&Y)："), m_y);
    form->addRow(QCoreApplication::translate("DlgSendText", "字体大小(&S)："), m_size);
    form->addRow(QCoreApplication::translate("DlgSendText", "文字(&T)："), m_text);

    auto* send = WithControlId(new QPushButton(QCoreApplication::translate("DlgSendText", "发送"), this), 1);
    // As the default button, Send takes Enter from the line edit.
    send->setDefault(true);
    auto* close = WithControlId(new QPushButton(QCoreApplication::translate("DlgSendText", "关闭"), this), 2);
    connect(send, &QPushButton::clicked, this, &CDlgSendText::OnSend);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);

    // The signals are connected after the controls are filled, and one explicit call draws the
    // first preview.
    connect(m_x, &QSpinBox::valueChanged, this, &CDlgSendText::UpdatePreview);
    connect(m_y, &QSpinBox::valueChanged, this, &CDlgSendText::UpdatePreview);
    connect(m_size, &QComboBox::currentIndexChanged, this, &CDlgSendText::UpdatePreview);
    connect(m_text, &QLineEdit::textChanged, this, &CDlgSendText::UpdatePreview);
    UpdatePreview();
}

// The font size is read from the item's QSize data, not from its caption.
TextRecord CDlgSendText::Choice() const {
    const QSize size = m_size->currentData().toSize();
    return {m_x->value(), m_y->value(), {size.width(), size.height()}, m_text->text()};
}

void CDlgSendText::UpdatePreview() {
    m_preview->SetText(Choice());
}

// The choice is saved before sending, and the dialog stays open so more text can be sent.
void CDlgSendText::OnSend() {
    const TextRecord text = Choice();
    SaveTextSettings(m_settings, text);
    m_commands.ShowText(text);
}
