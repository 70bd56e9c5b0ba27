#pragma once

#include <QString>

#include <span>

// The words the traffic decoder writes into records besides the command table's
// names and labels: record names, field labels, value forms and what is wrong
// with malformed bytes. They are written in the saved logs' language, so a log
// reads the same whatever language the window speaks; the window shows them in
// its own language by matching a record's texts against these forms.
enum class TrafficTextId : int {
    Packet,
    UnknownCommand,
    Ready,
    Answer,
    HandshakeReply,
    TerminalInfo,
    ModeEcho,
    SlotEcho,
    ReceivedAll,
    FontData,
    PictureData,
    LinkFailure,
    VersionLabel,
    BaudLabel,
    BaudCodeLabel,
    ModeLabel,
    SlotLabel,
    FontLabel,
    GuardLabel,
    FieldSeparator,
    BaudWithCode,
    PayloadChunk,
    PacketTooShort,
    NoSuchCommand,
    WrongStartByte,
    WrongEndMarker,
    LengthFieldDiffers,
    NotReadyByte,
    NothingAwaitsAnswer,
    HandshakeExpected,
    SummarySize,
    ModeEchoSize,
    ModeEchoDiffers,
    SlotEchoSize,
    SlotEchoDiffers,
    NotClosingByte,
    NothingAwaitsPayload,
    DataSize,
    DataTooShort,
    FixedByteDiffers,
    OutOfRange,
    GuardDiffers,
    BaudCodeUnknown,
    SlotSize,
    TextUnterminated,
    TextAfterEnd,
    ModeRequestUnknown,
    FontCodeUnknown,
    Count
};

// The translation context of these words and of the command table's names and labels.
inline constexpr char kTrafficTextContext[] = "TrafficText";

// The word or form in the saved logs' language, with %1, %2 … for its arguments.
const QString& TrafficText(TrafficTextId id);
// Every word and form as written in the source, in the order of TrafficTextId.
std::span<const char* const> TrafficTextSources();
