#pragma once

#include "link/PacketCommands.h"
#include "link/Protocol.h"

#include <QString>

// Shared by the traffic decoder: bytes as hexadecimal text, a rate of the baud
// table by its terminal code, and the separator between decoded fields.
QString HexByte(int byte);
QString HexBytes(const quint8* bytes, int count);
// "57600（代码 08）" for a terminal baud code of the table; empty for any other code.
QString BaudRateText(int code);
const QString& FieldSeparator();

// Reads the fields of one command from its data. A wrong shape (the data does
// not have the fields' sizes) rules the command out; a wrong value only marks it.
class CPacketFieldReader {
public:
    CPacketFieldReader(const quint8* data, int size, const protocol::ProtocolConstants& constants);

    bool Read(const protocol::PacketCommand& command);

    const QString& Fields() const { return m_fields; }
    const QString& Problem() const { return m_problem; }
    const QString& ShapeProblem() const { return m_shape; }
    int Slot() const { return m_slot; }

private:
    bool Need(int bytes);
    void Add(const QString& name, const QString& value);
    void Flag(const QString& problem);
    int Word(bool highFirst);
    bool ReadField(const protocol::PacketField& field);
    bool ReadNumber(const protocol::PacketField& field, const QString& name);
    bool ReadGuard();
    bool ReadBaudCode(const QString& name);
    bool ReadSlot(const QString& name);
    bool ReadText(const QString& name);
    bool ReadModeRequest(const QString& name);
    bool ReadFontCode(const protocol::PacketField& field, const QString& name);

    const quint8* m_data;
    int m_size;
    const protocol::ProtocolConstants& m_constants;
    int m_pos = 0;
    int m_slot = 0;
    QString m_fields;
    QString m_problem;
    QString m_shape;
};
