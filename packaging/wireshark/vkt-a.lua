-- Wireshark dissector for the serial traffic of VKT-A LCD terminals, as
-- vkt-lcd and vkt-lcd-cli save it (pcapng, link type USER0 = 147, the
-- direction in each packet's flags). It names packets, replies and upload
-- chunks with the names and fields the program's own log shows.
--
-- Load it for one run:   wireshark -X lua_script:vkt-a.lua log.pcapng
--                        tshark -X lua_script:vkt-a.lua -r log.pcapng
-- or for good: copy it to ~/.local/lib/wireshark/plugins/.

local vkta = Proto("vkta", "VKT-A terminal serial protocol")

local f_name = ProtoField.string("vkta.name", "Name")
local f_fields = ProtoField.string("vkta.fields", "Fields")
local f_problem = ProtoField.string("vkta.problem", "Problem")
local f_command = ProtoField.uint8("vkta.command", "Command", base.HEX)
local f_answers = ProtoField.framenum("vkta.answers", "Answers", base.NONE, frametype.REQUEST)
vkta.fields = {f_name, f_fields, f_problem, f_command, f_answers}

local ef_problem = ProtoExpert.new("vkta.malformed", "Malformed", expert.group.MALFORMED, expert.severity.WARN)
vkta.experts = {ef_problem}

local fe_direction = Field.new("frame.packet_flags_direction")
local fe_comment = Field.new("frame.comment")

-- The four guard bytes and the handshake acknowledgement the host and the
-- firmware agree on (settings section "Protocol" of the program).
vkta.prefs.guard = Pref.string("Command guard", "5A A5 5A A5", "The four bytes the guarded commands open with")
vkta.prefs.ack = Pref.uint("Handshake acknowledgement", 0xA5, "Second byte of the handshake answer")

local END = {0xDD, 0xCC, 0xBB, 0xAA}
local SEP = "，"
local BAUD = {[0] = 1200, [1] = 2400, [2] = 4800, [3] = 9600, [4] = 14400, [5] = 19200, [6] = 38400,
              [7] = 56000, [8] = 57600, [255] = 115200, [139] = 230400, [141] = 460800, [143] = 921600}
local FONT_CODES = {{16, 16, {0x12, 0x16, 0x61}}, {24, 24, {0x14, 0x24, 0x42}}, {32, 32, {0x13, 0x32, 0x23}},
                    {12, 24, {0x15, 0x12, 0x24}}, {16, 32, {0x16, 0x16, 0x32}}}
local MODE_FONT_CODES = {{16, 16, {0x12, 0x21}}, {32, 32, {0x13}}}
local MODE_REQUESTS = {{0x00, 0x05}, {0xFF, 0x12}}

-- Field kinds, as in the program's command table.
local BYTE, WORD, WORD_LE, COLOR, GUARD, BAUDCODE, SLOT, SLOTWORD, TEXT, FIXED, YEAR, MODEREQ, FONTCODE, MODEFONT =
    "byte", "word", "wordle", "color", "guard", "baud", "slot", "slotword", "text", "fixed", "year", "modereq",
    "fontcode", "modefont"

local function F(name, kind, min, max) return {name = name, kind = kind, min = min or 0, max = max or 255} end
local zero9 = {}
for i = 1, 9 do zero9[i] = F("", FIXED, 0) end
local TEXT_FIELDS = {F("X", WORD_LE), F("Y", WORD_LE), F("文字", TEXT)}

local COMMANDS = {
    {code = 0x00, name = "握手", fields = {}, reply = "handshake"},
    {code = 0x01, name = "设置终端波特率", fields = {F("保护字", GUARD), F("波特率", BAUDCODE)}},
    {code = 0x02, name = "清除屏幕", fields = {}},
    {code = 0x03, name = "查询终端信息", fields = {F("", FIXED, 0), F("", FIXED, 0)}, reply = "info"},
    {code = 0x05, name = "设置颜色", fields = {F("前景", COLOR), F("背景", COLOR)}},
    {code = 0x09, name = "关闭背光", fields = {}},
    {code = 0x0A, name = "打开背光", fields = {}},
    {code = 0x0B, name = "设置亮度", fields = {F("亮度", BYTE)}},
    {code = 0x0C, name = "设置模式", fields = {F("模式", MODEREQ)}, reply = "mode"},
    {code = 0x10, name = "显示文字", fields = TEXT_FIELDS, font = "6x10"},
    {code = 0x11, name = "显示文字", fields = TEXT_FIELDS, font = "8x16"},
    {code = 0x12, name = "显示文字", fields = TEXT_FIELDS, font = "16x16"},
    {code = 0x13, name = "显示文字", fields = TEXT_FIELDS, font = "32x32"},
    {code = 0x14, name = "显示文字", fields = TEXT_FIELDS, font = "24x24"},
    {code = 0x15, name = "显示文字", fields = TEXT_FIELDS, font = "12x24"},
    {code = 0x16, name = "显示文字", fields = TEXT_FIELDS, font = "16x32"},
    {code = 0x16, name = "发送字库", fields = {F("字库", MODEFONT)}, reply = "upload", modes = true},
    {code = 0x1F, name = "发送字库", fields = {F("字库", FONTCODE)}, reply = "upload"},
    {code = 0x30, name = "显示图象", fields = {F("区", SLOT)}},
    {code = 0x31, name = "发送图象到区", fields = {F("区", SLOTWORD), F("宽", WORD), F("高", WORD)}, reply = "uploadslot"},
    {code = 0x32, name = "保存图象", fields = {F("区", SLOT)}, reply = "slot"},
    {code = 0x35, name = "发送图象", fields = {}, reply = "upload"},
    {code = 0x50, name = "触摸校正", fields = {F("保护字", GUARD)}},
    {code = 0x52, name = "设置触摸模式", fields = {F("触摸模式", BYTE, 0, 4)}},
    {code = 0x53, name = "触摸体验", fields = {F("保护字", GUARD)}},
    {code = 0x60, name = "设置RTC显示", fields = {F("", FIXED, 1), F("格式", BYTE, 0, 8), F("字体", BYTE, 0, 5),
                                                F("颜色", COLOR), F("X", WORD), F("Y", WORD)}},
    {code = 0x60, name = "关闭RTC显示", fields = zero9},
    {code = 0x61, name = "设置时间", fields = {F("年", YEAR), F("月", BYTE, 1, 12), F("日", BYTE, 1, 31),
                                             F("时", BYTE, 0, 23), F("分", BYTE, 0, 59), F("秒", BYTE, 0, 59),
                                             F("星期", BYTE, 0, 6)}},
}

local function hex2(b) return string.format("%02X", b) end

local function hexrun(bytes, from, count)
    local parts = {}
    for i = from, from + count - 1 do parts[#parts + 1] = hex2(bytes[i]) end
    return table.concat(parts, " ")
end

local function guard_bytes()
    local bytes = {}
    for h in string.gmatch(vkta.prefs.guard, "%x%x") do bytes[#bytes + 1] = tonumber(h, 16) end
    return bytes
end

-- Lua 5.2 has no bit operators: arithmetic does the shifts.
local function rgb565(v)
    local r, g, b = math.floor(v / 2048) % 32, math.floor(v / 32) % 64, v % 32
    return string.format("#%02X%02X%02X", r * 8 + math.floor(r / 4), g * 4 + math.floor(g / 16),
                         b * 8 + math.floor(b / 4))
end

-- Reads a command's fields from data[1 .. size]; returns ok (the shape fits),
-- the fields text, the first value problem, the shape problem and the slot.
local function read_fields(command, data, size, tvb, offset)
    local pos, out, problem, shape, slot = 1, {}, nil, nil, 0
    local function add(name, value) out[#out + 1] = name .. "=" .. value end
    local function flag(text) problem = problem or text end
    local function need(n)
        if size - (pos - 1) >= n then return true end
        shape = string.format("数据应至少为 %d 字节，实际 %d 字节", pos - 1 + n, size)
        return false
    end
    if command.font then add("字体", command.font) end
    for _, field in ipairs(command.fields) do
        local k = field.kind
        if k == BYTE or k == YEAR then
            if not need(1) then return false, nil, nil, shape end
            local value, min, max = data[pos], field.min, field.max
            if k == YEAR then value, min, max = 2000 + value, 2000, 2099 end
            pos = pos + 1
            add(field.name, tostring(value))
            if value < min or value > max then flag(string.format("%s=%d 超出 %d … %d", field.name, value, min, max)) end
        elseif k == FIXED then
            if not need(1) then return false, nil, nil, shape end
            if data[pos] ~= field.min then
                flag(string.format("第 %d 个数据字节是 %s，应为 %s", pos, hex2(data[pos]), hex2(field.min)))
            end
            pos = pos + 1
        elseif k == WORD or k == WORD_LE or k == SLOTWORD or k == COLOR then
            if not need(2) then return false, nil, nil, shape end
            local a, b = data[pos], data[pos + 1]
            pos = pos + 2
            local value = (k == WORD_LE) and (b * 256 + a) or (a * 256 + b)
            if k == SLOTWORD then slot = value end
            add(field.name, k == COLOR and rgb565(value) or tostring(value))
        elseif k == GUARD then
            local guard = guard_bytes()
            if not need(#guard) then return false, nil, nil, shape end
            add(field.name, hexrun(data, pos, #guard))
            for i = 1, #guard do
                if data[pos + i - 1] ~= guard[i] then
                    flag(string.format("保护字 %s 与约定的 %s 不同", hexrun(data, pos, #guard), hexrun(guard, 1, #guard)))
                    break
                end
            end
            pos = pos + #guard
        elseif k == BAUDCODE then
            if not need(1) then return false, nil, nil, shape end
            local code = data[pos]
            pos = pos + 1
            if BAUD[code] then
                add(field.name, string.format("%d（代码 %s）", BAUD[code], hex2(code)))
            else
                add("波特率代码", hex2(code))
                flag(string.format("波特率代码 %s 不在波特率表中", hex2(code)))
            end
        elseif k == SLOT then
            local rest = size - pos + 1
            if rest ~= 1 and rest ~= 2 then
                return false, nil, nil, string.format("区号应为 1 或 2 字节，实际 %d 字节", rest)
            end
            slot = rest == 1 and data[pos] or data[pos] * 256 + data[pos + 1]
            pos = pos + rest
            add(field.name, tostring(slot))
        elseif k == TEXT then
            local rest = size - pos + 1
            local length = rest
            for i = pos, size do
                if data[i] == 0 then length = i - pos break end
            end
            -- stringz: string() would cut the UTF-8 it makes to the length of the GBK bytes.
            local text = length > 0 and tvb:range(offset + pos - 1, length):stringz(ENC_GB18030) or ""
            add(field.name, '"' .. text .. '"')
            if length == rest then
                flag("文字缺少结尾的 0 字节")
            elseif length + 1 < rest then
                flag(string.format("文字的结尾 0 字节后还有 %d 字节", rest - length - 1))
            end
            pos = size + 1
        elseif k == MODEREQ then
            if not need(2) then return false, nil, nil, shape end
            local found = nil
            for mode, req in ipairs(MODE_REQUESTS) do
                if data[pos] == req[1] and data[pos + 1] == req[2] then found = mode - 1 end
            end
            if found then
                add(field.name, tostring(found))
            else
                add(field.name, hexrun(data, pos, 2))
                flag(string.format("模式请求 %s 不是 00 05 或 FF 12", hexrun(data, pos, 2)))
            end
            pos = pos + 2
        elseif k == FONTCODE or k == MODEFONT then
            local rest = size - pos + 1
            local codes = k == MODEFONT and MODE_FONT_CODES or FONT_CODES
            local found = nil
            for _, c in ipairs(codes) do
                local bytes = c[3]
                if rest >= #bytes and (k ~= MODEFONT or rest == #bytes) then
                    local same = true
                    for i = 1, #bytes do if data[pos + i - 1] ~= bytes[i] then same = false end end
                    if same then found = c break end
                end
            end
            if found then
                add(field.name, found[1] .. "x" .. found[2])
                pos = pos + #found[3]
            elseif k == MODEFONT then
                return false, nil, nil, string.format("字库代码 %s 未知", hexrun(data, pos, rest))
            else
                if not need(3) then return false, nil, nil, shape end
                add(field.name, hexrun(data, pos, 3))
                flag(string.format("字库代码 %s 未知", hexrun(data, pos, 3)))
                pos = pos + 3
            end
        end
    end
    if pos - 1 ~= size then
        return false, nil, nil, string.format("数据应为 %d 字节，实际 %d 字节", pos - 1, size)
    end
    return true, table.concat(out, SEP), problem, nil, slot
end

-- What the traffic so far has taught, in frame order.
local state
local results

local function reset()
    state = {size_field = true, modes = false, plan = nil, stage = "idle", command = nil, slot = 0, mode_request = 0,
             packet_frame = nil}
    results = {}
end
reset()

function vkta.init()
    reset()
end

local function expect(command, data, slot, frame)
    state.plan, state.command, state.slot, state.packet_frame = command.reply, command.code, slot, frame
    if command.reply == nil then
        state.stage = "idle"
    elseif command.reply == "upload" or command.reply == "uploadslot" then
        state.stage = "ready"
    else
        if command.reply == "mode" then
            state.modes = true
            state.mode_request = data[1] or 0
        end
        state.stage = "answer"
    end
end

local function forget()
    state.plan, state.stage, state.command = nil, "idle", nil
end

local function decode_sent(bytes, count, tvb, frame)
    local r = {}
    if count < 6 then
        forget()
        return {name = "数据包", problem = string.format("数据包只有 %d 字节，至少应有 6 字节", count)}
    end
    local code = bytes[2]
    r.command = code
    local candidates = {}
    for _, c in ipairs(COMMANDS) do
        if c.code == code then
            if c.modes then
                if state.modes then table.insert(candidates, 1, c) end
            else
                candidates[#candidates + 1] = c
            end
        end
    end
    if #candidates == 0 then
        forget()
        r.name = "未知命令 " .. hex2(code)
        r.problem = "没有命令码 " .. hex2(code)
        return r
    end
    local frame_problem = nil
    if bytes[1] ~= 0xFD then
        frame_problem = string.format("开始字节是 %s，应为 FD", hex2(bytes[1]))
    elseif bytes[count - 3] ~= END[1] or bytes[count - 2] ~= END[2] or bytes[count - 1] ~= END[3] or bytes[count] ~= END[4] then
        frame_problem = string.format("结束标志是 %s，应为 DD CC BB AA", hexrun(bytes, count - 3, 4))
    end
    local length_field = count >= 8 and (bytes[3] * 256 + bytes[4]) or -1
    for _, with_length in ipairs({state.size_field, not state.size_field}) do
        if not with_length or length_field == count - 8 then
            local header = with_length and 4 or 2
            local size = count - header - 4
            local data = {}
            for i = 1, size do data[i] = bytes[header + i] end
            -- A command whose data fits without a fault wins; else the first whose data has its shape.
            local chosen = nil
            for _, c in ipairs(candidates) do
                local ok, fields, problem, _, slot = read_fields(c, data, size, tvb, header)
                if ok and (chosen == nil or problem == nil) and (chosen == nil or chosen.problem ~= nil) then
                    chosen = {command = c, fields = fields, problem = problem, slot = slot}
                end
            end
            -- The other layout must fit without a fault, or every malformed packet would switch it.
            if chosen and (with_length == state.size_field or chosen.problem == nil) then
                state.size_field = with_length
                r.name, r.fields, r.problem = chosen.command.name, chosen.fields, frame_problem or chosen.problem
                expect(chosen.command, data, chosen.slot, frame)
                return r
            end
        end
    end
    local with_length = state.size_field and count >= 8
    local header = with_length and 4 or 2
    local size = count - header - 4
    local data = {}
    for i = 1, size do data[i] = bytes[header + i] end
    local _, fields, _, shape = read_fields(candidates[1], data, size, tvb, header)
    r.name, r.fields = candidates[1].name, fields
    if frame_problem then
        r.problem = frame_problem
    elseif with_length and length_field ~= count - 8 then
        r.problem = string.format("长度字段为 %d，数据实际 %d 字节", length_field, count - 8)
    else
        r.problem = shape
    end
    forget()
    return r
end

local function slot_echo(bytes, count)
    local r = {name = "区号回显", command = state.command}
    local size = state.slot > 255 and 2 or 1
    if count ~= size then
        r.fields = "区=" .. hexrun(bytes, 1, count)
        r.problem = string.format("应为 %d 字节，收到 %d 字节", size, count)
    else
        local echo = size == 2 and bytes[1] * 256 + bytes[2] or bytes[1]
        r.fields = "区=" .. echo
        if echo ~= state.slot then r.problem = string.format("回显区 %d 与请求的区 %d 不同", echo, state.slot) end
    end
    forget()
    return r
end

local function decode_received(bytes, count)
    local stage, plan = state.stage, state.plan
    if stage == "answer" then
        if plan == "handshake" then
            forget()
            local expected = {0xFD, vkta.prefs.ack, END[1], END[2], END[3], END[4]}
            local r = {name = "握手应答", command = 0x00}
            local same = count == 6
            for i = 1, 6 do if bytes[i] ~= expected[i] then same = false end end
            if not same then r.problem = "应为 " .. hexrun(expected, 1, 6) end
            return r
        elseif plan == "info" then
            forget()
            local r = {name = "终端信息", command = 0x03}
            if count ~= 5 then
                r.problem = string.format("摘要应为 5 字节，收到 %d 字节", count)
                return r
            end
            r.fields = string.format("版本=%d.%d", bytes[1] + bytes[2] * 256, bytes[3] + bytes[4] * 256)
            if BAUD[bytes[5]] then
                r.fields = r.fields .. SEP .. string.format("波特率=%d（代码 %s）", BAUD[bytes[5]], hex2(bytes[5]))
            else
                r.fields = r.fields .. SEP .. "波特率代码=" .. hex2(bytes[5])
            end
            return r
        elseif plan == "mode" then
            local r = {name = "模式回显", command = 0x0C, fields = "模式=" .. hexrun(bytes, 1, count)}
            if count ~= 1 then
                r.problem = string.format("应为 1 字节，收到 %d 字节", count)
            elseif bytes[1] ~= state.mode_request then
                r.problem = string.format("回显 %s 与请求的 %s 不同", hex2(bytes[1]), hex2(state.mode_request))
            end
            forget()
            return r
        end
        return slot_echo(bytes, count)
    elseif stage == "ready" then
        local r = {name = "就绪", command = state.command}
        if count ~= 1 or bytes[1] ~= 0xFC then
            r.problem = "应为就绪字节 FC，收到 " .. hexrun(bytes, 1, count)
            forget()
        else
            state.stage = "payload"
        end
        return r
    elseif stage == "payload" or stage == "closing" then
        if plan == "uploadslot" then return slot_echo(bytes, count) end
        local r = {name = "接收完毕", command = state.command}
        if count ~= 1 or bytes[1] ~= 0xFE then r.problem = "应为接收完毕字节 FE，收到 " .. hexrun(bytes, 1, count) end
        forget()
        return r
    end
    return {name = "应答", problem = "没有命令在等待应答"}
end

local function decode_payload(comment)
    local font = state.command == 0x1F or (state.command == 0x16 and state.stage ~= "idle")
    local r = {name = font and "字库数据" or "图象数据", command = state.command}
    if comment then r.fields = string.match(comment, "^%S+ (.*)$") end
    if state.stage ~= "payload" and state.stage ~= "closing" then
        r.problem = "没有上传命令在等待数据"
    else
        state.stage = "closing"
    end
    return r
end

local function decode(tvb, pinfo)
    local direction = fe_direction()
    local comment = fe_comment()
    comment = comment and tostring(comment.value) or nil
    local dir = direction and direction.value or 0
    local count = tvb:len()
    if dir == 0 then
        return {name = comment or "注释"}
    end
    if count == 0 then
        return decode_payload(comment)
    end
    local bytes = {}
    for i = 1, count do bytes[i] = tvb(i - 1, 1):uint() end
    if dir == 2 then
        local frame = pinfo.number
        local r = decode_sent(bytes, count, tvb, frame)
        return r
    end
    local r = decode_received(bytes, count)
    return r
end

function vkta.dissector(tvb, pinfo, tree)
    pinfo.cols.protocol = "VKT-A"
    local r = results[pinfo.number]
    if not r then
        local packet_frame = state.packet_frame
        r = decode(tvb, pinfo)
        if r.command ~= nil and (fe_direction() and fe_direction().value == 1) then r.answers = packet_frame end
        results[pinfo.number] = r
    end
    local subtree = tree:add(vkta, tvb(), "VKT-A: " .. r.name)
    subtree:add(f_name, r.name)
    if r.command then subtree:add(f_command, r.command) end
    if r.fields and r.fields ~= "" then subtree:add(f_fields, r.fields) end
    if r.answers then subtree:add(f_answers, r.answers) end
    if r.problem then
        subtree:add(f_problem, r.problem)
        subtree:add_proto_expert_info(ef_problem, r.problem)
    end
    local info = r.name
    if r.fields and r.fields ~= "" then info = info .. " " .. r.fields end
    if r.problem then info = info .. " [" .. r.problem .. "]" end
    pinfo.cols.info = info
    return tvb:len()
end

DissectorTable.get("wtap_encap"):add(wtap_encaps.USER0, vkta)
