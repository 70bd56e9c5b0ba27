/*
 * Shared behaviour of the command pages and the two lookups that choose and build one.
 * StoreCommand runs the page's own Check, moves focus to the refused field when the result is not
 * accepted, and then hands the result to ApplyStore with the host's reporter. Load wraps
 * LoadCommand in m_loading, so the signal connections made by WatchEdits do not report the page's
 * own filling as user edits. PageTypeForKind maps a command kind to the page group that edits it,
 * and CreateBatchCmdPage builds that page as a child of the given parent.
 */
#include "batch/BatchCmdPage.h"

#include "batch/BatchCmdPages.h"
#include "dialogs/ColorButton.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

#include <algorithm>

namespace BATCHCMD {

// Focus moves before ApplyStore runs, so a refused entry leaves the cursor in its field; what is
// written to record or reported is decided by ApplyStore from the same result.
bool CBatchCmdPage::StoreCommand(CBatchCmdData& record) {
    const StoreResult result = Check(record);
    if (!result.IsAccepted()) {
        FocusField(result.RejectedField());
    }
    return ApplyStore(result, record, m_host.reporter);
}

// An index past the end of m_fields gives nullptr from value() and takes the same fallback as a
// hidden field. On the picture page the fields are {m_path, m_slot}: for a slot command m_path is
// hidden, so index 0 lands on m_slot. If the page set no fields, or all of them are hidden, focus
// stays where it was.
void CBatchCmdPage::FocusField(int index) {
    // A page that shows different fields by kind (pictures) takes the first one it shows.
    QWidget* field = m_fields.value(index, nullptr);
    if (field == nullptr || field->isHidden()) {
        const auto shown = std::find_if(m_fields.begin(), m_fields.end(), [](QWidget* w) { return !w->isHidden(); });
        field = shown != m_fields.end() ? *shown : nullptr;
    }
    if (field != nullptr) {
        field->setFocus(Qt::OtherFocusReason);
    }
}

void CBatchCmdPage::Load(const CBatchCmdData& record) {
    // QScopedValueRollback puts back the previous value on return, so a Load nested inside another
    // keeps m_loading true until the outer one ends.
    QScopedValueRollback<bool> loading(m_loading, true);
    LoadCommand(record);
}

void CBatchCmdPage::NotifyEdited() {
    // Edits are reported only outside Load and only once WatchEdits has set a callback.
    if (!m_loading && m_edited) {
        m_edited();
    }
}

// Only children that exist at the time of the call are connected, so this must follow the
// construction of the page's controls; each further call adds another set of connections. Colour
// buttons report through SetChanged rather than a signal, and only checkable buttons are watched,
// so pressing a Browse button is not an edit.
void CBatchCmdPage::WatchEdits(std::function<void()> edited) {
    m_edited = std::move(edited);
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        connect(edit, &QLineEdit::textChanged, this, [this] { NotifyEdited(); });
    }
    for (QComboBox* list : findChildren<QComboBox*>()) {
        connect(list, &QComboBox::currentIndexChanged, this, [this] { NotifyEdited(); });
    }
    for (QSpinBox* spin : findChildren<QSpinBox*>()) {
        connect(spin, &QSpinBox::valueChanged, this, [this] { NotifyEdited(); });
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        if (auto* swatch = dynamic_cast<CColorButton*>(button)) {
            swatch->SetChanged([this] { NotifyEdited(); });
        } else if (button->isCheckable()) {
            connect(button, &QAbstractButton::toggled, this, [this] { NotifyEdited(); });
        }
    }
}

// Kinds that share a page are edited by one widget: both baud kinds use Baud, the two clear kinds
// use Blank and the four picture kinds use Picture. A value outside the listed enumerators leaves
// the switch and gets nullopt.
std::optional<BatchPageType> PageTypeForKind(CmdKind kind) {
    switch (kind) {
    case CmdKind::SetMode:
        return BatchPageType::Mode;
    case CmdKind::SetBaud:
    case CmdKind::SetPCBaud:
        return BatchPageType::Baud;
    case CmdKind::ClearScreen:
    case CmdKind::ClearAllPictures:
        return BatchPageType::Blank;
    case CmdKind::SendPicture:
    case CmdKind::SavePicture:
    case CmdKind::ShowPicture:
    case CmdKind::ClearPicture:
        return BatchPageType::Picture;
    case CmdKind::SendFont:
        return BatchPageType::Font;
    case CmdKind::ShowText:
        return BatchPageType::Text;
    case CmdKind::SetColor:
        return BatchPageType::Color;
    case CmdKind::Anchor:
        return BatchPageType::Anchor;
    case CmdKind::Repeat:
        return BatchPageType::Repeat;
    case CmdKind::Message:
        return BatchPageType::Message;
    case CmdKind::Pause:
        return BatchPageType::Pause;
    case CmdKind::Sound:
        return BatchPageType::Sound;
    }
    return std::nullopt;
}

// The page is allocated with new and given parent, so Qt's parent ownership deletes it with the
// parent; a type outside the listed values returns nullptr.
CBatchCmdPage* CreateBatchCmdPage(BatchPageType type, BatchCfgHost& host, QWidget* parent) {
    switch (type) {
    case BatchPageType::Blank:
        return new CBatchCmdPageBlank(host, parent);
    case BatchPageType::Mode:
        return new CBatchCmdPageMode(host, parent);
    case BatchPageType::Baud:
        return new CBatchCmdPageBaud(host, parent);
    case BatchPageType::Picture:
        return new CBatchCmdPagePicture(host, parent);
    case BatchPageType::Font:
        return new CBatchCmdPageFont(host, parent);
    case BatchPageType::Text:
        return new CBatchCmdPageText(host, parent);
    case BatchPageType::Color:
        return new CBatchCmdPageColor(host, parent);
    case BatchPageType::Anchor:
        return new CBatchCmdPageAnchor(host, parent);
    case BatchPageType::Repeat:
        return new CBatchCmdPageRepeat(host, parent);
    case BatchPageType::Pause:
        return new CBatchCmdPagePause(host, parent);
    case BatchPageType::Sound:
        return new CBatchCmdPageSound(host, parent);
    case BatchPageType::Message:
        return new CBatchCmdPageMessage(host, parent);
    }
    return nullptr;
}

} // namespace BATCHCMD
