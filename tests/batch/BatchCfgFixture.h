// The batch editor with a scripted link, its message line recorded and its
// prompts answered, and the mouse helpers its tests share.
#pragma once

#include "BatchTestTerminal.h"

#include "app/RecentFileList.h"
#include "app/RememberedFolders.h"
#include "batch/BatchCmdCfg.h"
#include "batch/BatchCmdTree.h"
#include "batch/BatchMessageLine.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QtTest>

#include <memory>
#include <vector>

using namespace BATCHCMD;

inline CBatchCmdData Record(CmdKind kind, const std::function<void(CBatchCmdData&)>& fill = {}) {
    CBatchCmdData record = CBatchCmdData::OfKind(kind);
    if (fill) {
        fill(record);
    }
    return record;
}

// A three-command batch: mark, pause, message.
inline CBatchCmdList ThreeCommands() {
    return {Record(CmdKind::Anchor, [](CBatchCmdData& r) { r.name = u"start"; }),
            Record(CmdKind::Pause, [](CBatchCmdData& r) { r.elapse = 500; }),
            Record(CmdKind::Message, [](CBatchCmdData& r) { r.message = u"done"; })};
}

// The records without their text numbers, as a file gives them back.
inline CBatchCmdList WithoutTexts(CBatchCmdList list) {
    for (CBatchCmdData& record : list) {
        record.nameTextId = 0;
        record.descriptionTextId = 0;
    }
    return list;
}

// The column that shows a command's kind: the batch's rows show number, kind and parameters.
inline int NameColumn(const QTreeWidget* tree) {
    return tree->columnCount() > 1 ? 1 : 0;
}

inline QStringList Names(const QTreeWidget* tree) {
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        names.append(tree->topLevelItem(i)->text(NameColumn(tree)));
    }
    return names;
}

inline QTreeWidgetItem* ItemNamed(const QTreeWidget* tree, const QString& name) {
    const QList<QTreeWidgetItem*> items = tree->findItems(name, Qt::MatchExactly, NameColumn(tree));
    return items.isEmpty() ? nullptr : items.constFirst();
}

inline QPoint ItemCentre(const QTreeWidget* tree, const QTreeWidgetItem* item) {
    return tree->visualItemRect(item).center();
}

inline void ClickItem(QTreeWidget* tree, const QTreeWidgetItem* item) {
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, ItemCentre(tree, item));
}

template <typename Widget> Widget* Ctl(const QWidget& dialog, int id) {
    return dialog.findChild<Widget*>(QStringLiteral("ctl%1").arg(id));
}

// Whether a page control is shown (its page shown and the control not hidden in it).
inline bool Shown(const QWidget* control) {
    return control != nullptr && control->isVisible();
}

// The dialog with a scripted link, recorded results and answered prompts.
struct CfgFixture {
    explicit CfgFixture(CBatchCmdList batch = {}, const QString& fileName = QString(), int maxBaud = 115200)
        : terminal(BatchTestTerminal::State{}) {
        terminal.link.Info().maxBaud = maxBaud;
        BatchEditorServices services;
        services.askUnsaved = [this](QWidget*, const QString& name) {
            askedUnsaved.append(name);
            return unsavedAnswer;
        };
        services.runList = [this](const CBatchCmdList& list) { runs.push_back(list); };
        services.rememberRelativePaths = [this](bool on) { rememberedRelative.append(on); };
        dialog = std::make_unique<CBatchCmdCfg>(host, std::move(batch), fileName, std::move(services));
        QObject::connect(dialog->MessageLine(), &CBatchMessageLine::Shown, dialog.get(),
                         [this](int kind, const QString& text) { messages.append({ResultKind(kind), text}); });
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) {
            qFatal("the dialog was not shown");
        }
    }

    BatchCfgPrompts Prompts() {
        BatchCfgPrompts prompts;
        prompts.chooseSaveFile = [this](QWidget*, const QString& start, const QString&) {
            saveStarts.append(start);
            return savePath;
        };
        prompts.chooseOpenFile = [this](QWidget*, const QString& start, const QString&) {
            openStarts.append(start);
            return openPath;
        };
        return prompts;
    }

    CBatchCmdTree* Available() const { return dialog->AvailableTree(); }
    CBatchCmdTree* Selected() const { return dialog->SelectedTree(); }
    // The failures the dialog's message line showed, in order.
    QStringList Rejections() const {
        QStringList texts;
        for (const RecordingReporter::Entry& entry : messages) {
            if (entry.kind == ResultKind::Failure) {
                texts.append(entry.text);
            }
        }
        return texts;
    }

    BatchTestTerminal terminal;
    RecordingReporter reporter;
    QList<RecordingReporter::Entry> messages;
    QStringList askedUnsaved;
    UnsavedAnswer unsavedAnswer = UnsavedAnswer::Cancel;
    std::vector<CBatchCmdList> runs;
    QList<bool> rememberedRelative;
    RememberedFolders folders;
    CMyRecentBatchFiles recent;
    QStringList saveStarts;
    QString savePath;
    QStringList openStarts;
    QString openPath;
    BatchCfgHost host{terminal.link, reporter, folders, recent, Prompts()};
    std::unique_ptr<CBatchCmdCfg> dialog;
};

// Drags with the mouse: press on the item and move beyond the drag distance, so
// the tree starts the drag. The exec step is replaced: instead of the platform's
// drag loop, the drag's own data moves to `target` (dialog coordinates) and drops.
struct DragOutcome {
    bool started = false;
    Qt::DropAction result = Qt::IgnoreAction;
};

inline DragOutcome Drag(CfgFixture& f, QTreeWidget* tree, QTreeWidgetItem* item, const QPoint& target) {
    DragOutcome outcome;
    f.dialog->SetDragExec([&](QDrag& drag, Qt::DropActions allowed) {
        outcome.started = true;
        const QPoint start = tree->viewport()->mapTo(f.dialog.get(), ItemCentre(tree, item));
        QDragEnterEvent enter(start, allowed, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &enter);
        QDragMoveEvent move(target, allowed, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &move);
        if (!move.isAccepted()) {
            return Qt::IgnoreAction;
        }
        QDropEvent drop(target, allowed, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.dialog.get(), &drop);
        outcome.result = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        return outcome.result;
    });
    const QPoint from = ItemCentre(tree, item);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The first move arms the drag, the second one beyond the drag distance starts it.
    QTest::mouseMove(tree->viewport(), from + QPoint(0, 2));
    QTest::mouseMove(tree->viewport(), from + QPoint(0, QApplication::startDragDistance() + 10));
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    return outcome;
}

