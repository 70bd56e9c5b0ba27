/*
 * Builds the standard toolbar from the static Buttons list, adding a separator for each id of 0
 * and a button for every other entry. Entries that have a text show it, translated, beside the
 * image. The send-picture button gets a drop-down arrow that emits DropDownPressed with the
 * button's screen rectangle. Lookups by command id go through the command table, so unknown ids
 * give no button.
 */
#include "bars/BarStd.h"

#include "toolkit/CommandTable.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>

CBarStd::CBarStd(CCommandTable& commands, QWidget* parent)
    : CMyToolBar(kId, QCoreApplication::translate("BarStd", "标准"), parent), m_commands(commands) {
    for (const ButtonDef& entry : Buttons()) {
        const int id = entry.id;
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action = commands.Action(id);
        const bool showText = entry.text != nullptr;
        // QT_TRANSLATE_NOOP only marks the texts; they are translated here, at run time, in the
        // "BarStd" context.
        if (showText) {
            action->setIconText(QCoreApplication::translate("BarStd", entry.text));
        }
        AddButton(action, showText);
        if (id == kSendPictureId) {
            QToolButton* arrow = AddDropDownArrow(action);
            // The arrow's list sends and saves, unlike its button.
            if (QAction* list = commands.Action(kSendAndSaveId)) {
                // The arrow takes its tips from the send-and-save command; if that command is
                // missing, the arrow has no tips.
                arrow->setToolTip(list->toolTip());
                arrow->setStatusTip(list->statusTip());
            }
            connect(arrow, &QToolButton::clicked, this,
                    [this] { Q_EMIT DropDownPressed(kSendPictureId, ButtonScreenRect(kSendPictureId)); });
        }
    }
}

const QList<CBarStd::ButtonDef>& CBarStd::Buttons() {
    // The list is built once; its order is the order of the bar.
    static const QList<ButtonDef> buttons = {{32900, nullptr},
                                             {32810, nullptr},
                                             {32811, nullptr},
                                             {0, nullptr},
                                             {32824, nullptr},
                                             {32825, nullptr},
                                             {32826, nullptr},
                                             {0, nullptr},
                                             {35102, QT_TRANSLATE_NOOP("BarStd", "发送字库")},
                                             {32901, QT_TRANSLATE_NOOP("BarStd", "发送图象")},
                                             {32858, QT_TRANSLATE_NOOP("BarStd", "保存图象")},
                                             {32859, QT_TRANSLATE_NOOP("BarStd", "浏览图象")},
                                             {32853, QT_TRANSLATE_NOOP("BarStd", "波特率")},
                                             {32857, QT_TRANSLATE_NOOP("BarStd", "清屏幕")},
                                             {32855, QT_TRANSLATE_NOOP("BarStd", "背光设置")},
                                             {32854, QT_TRANSLATE_NOOP("BarStd", "时钟设置")},
                                             {32856, QT_TRANSLATE_NOOP("BarStd", "触控设置")}};
    return buttons;
}

void CBarStd::ShowButton(int id, bool visible) {
    if (QAction* action = m_commands.Action(id)) {
        SetButtonVisible(action, visible);
    }
}

bool CBarStd::IsButtonVisible(int id) const {
    QAction* action = m_commands.Action(id);
    // An id the command table does not know counts as hidden.
    return action != nullptr && CMyToolBar::IsButtonVisible(action);
}

QRect CBarStd::ButtonScreenRect(int id) const {
    const QToolButton* button = Button(m_commands.Action(id));
    if (button == nullptr || !button->isVisible()) {
        return {};
    }
    // Maps the button's top-left corner to the screen and keeps the button's size.
    return {button->mapToGlobal(QPoint(0, 0)), button->size()};
}
