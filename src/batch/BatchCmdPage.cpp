#include "batch/BatchCmdPage.h"

#include "batch/BatchCmdPages.h"

namespace BATCHCMD {

bool CBatchCmdPage::Apply(const StoreResult& result, CBatchCmdData& record) {
    return ApplyStore(result, record, m_host.reporter);
}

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
