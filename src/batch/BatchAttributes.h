#pragma once

#include "batch/BatchCmd.h"

#include <QString>
#include <QStringView>

#include <span>

namespace BATCHCMD {

// The record field that one attribute of a command element stores.
enum class CmdField {
    Mode,
    Baud,
    KeepAspectRatio,
    BkColor,
    Path,
    Id,
    Size,
    Font,
    Position,
    Text,
    Fore,
    Back,
    Name,
    Anchor,
    Prompt,
    Message,
    Elapse,
};

struct CmdAttribute {
    const char* name;
    CmdField field;
};

// The attributes of a kind's element in the order in which they are written; empty for an invalid kind.
std::span<const CmdAttribute> AttributesOf(CmdKind kind);

// The attribute text of a field: signed and packed values as signed decimal,
// colours as unsigned decimal, texts as they are.
QString EncodeField(const CBatchCmdData& record, CmdField field);

// Stores an attribute text into its field, cutting texts to the field's
// capacity; false, leaving the field alone, when a number does not convert to its type.
bool DecodeField(CBatchCmdData& record, CmdField field, QStringView text);

} // namespace BATCHCMD
