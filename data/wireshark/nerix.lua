-- Wireshark dissector for the captures Dovuvavarovod saves as pcapng (src/traffic/Pcapng.h):
-- the user link type DLT_USER0 (147). Each packet is one byte telling the frame's kind in its
-- low seven bits (0 Nerix, 1 Modbus RTU, 0x7F bytes that make no frame) and in bit 7 whether a
-- device gave it (an answer), then the frame's own bytes. Keep the kinds in step with
-- TPcapFrameKind and TPcapRole in src/traffic/Pcapng.h.
--
-- Nerix frames (always 11 bytes, request and answer alike):
--   0 address | 1 operation (0 read, 1 write) | 2 object | 3-4 property, high byte first |
--   5-8 value (most significant byte first unless the preference says otherwise) |
--   9-10 CRC-16 (Modbus parameters) over bytes 0-8, low byte first.
-- Whether a frame is a request or an answer is told by bit 7 of the kind byte, not by the
-- packet's direction, which says what the recording station sent or heard: the emulator hears
-- the requests a master sends. Each answer is paired
-- with the latest earlier request on the same interface for the same address, operation, object
-- and property (or with a request to address 0, which any module answers), giving the response
-- time.
--
-- Installed into Wireshark's global Lua plug-in folder; from a build tree:
--   wireshark -X lua_script:data/wireshark/nerix.lua capture.pcapng

-- Loaded twice (installed, and again with -X lua_script from a source tree), the second copy
-- would fail on registering the same protocols: the first one stays.
if rawget(_G, "dovuvavarovod_nerix_loaded") then
    return
end
_G.dovuvavarovod_nerix_loaded = true

local FRAME_KIND_NERIX = 0
local FRAME_KIND_MODBUS_RTU = 1
local FRAME_KIND_UNKNOWN = 0x7F
local FRAME_ROLE_ANSWER = 0x80

local NERIX_FRAME_SIZE = 11

-- The direction of the packet flags (epb_flags), which the frame dissector also sets as the
-- point-to-point direction of the packet.
local DIRECTION_INBOUND = 1
local DIRECTION_OUTBOUND = 2
local P2P_DIR_SENT = 0
local P2P_DIR_RECV = 1

------------------------------------------------------------------------------------------------
-- The capture's own header: the frame kind byte.

local line_proto = Proto("dvvline", "Dovuvavarovod line frame")

local frame_kinds = {
    [FRAME_KIND_NERIX] = "Nerix",
    [FRAME_KIND_MODBUS_RTU] = "Modbus RTU",
    [FRAME_KIND_UNKNOWN] = "Bytes that make no frame",
}

local lf = {
    kind = ProtoField.uint8("dvvline.kind", "Frame kind", base.HEX, frame_kinds, 0x7F),
    role = ProtoField.uint8("dvvline.role", "Given by", base.DEC, { [0] = "Master (request)", [1] = "Device (answer)" },
                            0x80),
}
line_proto.fields = lf

local le = {
    unknown_kind = ProtoExpert.new("dvvline.unknown_kind", "Frame kind this dissector does not know",
                                   expert.group.UNDECODED, expert.severity.WARN),
    unknown_bytes = ProtoExpert.new("dvvline.unknown_bytes", "bytes that make no frame",
                                    expert.group.UNDECODED, expert.severity.NOTE),
    empty = ProtoExpert.new("dvvline.empty", "Packet without a frame kind",
                            expert.group.MALFORMED, expert.severity.ERROR),
}
line_proto.experts = le

------------------------------------------------------------------------------------------------
-- Nerix

local nerix = Proto("nerix", "Nerix")

local operations = { [0] = "Read", [1] = "Write" }
local kinds = { [0] = "Request", [1] = "Answer" }

-- The four wire orders of the value, as the modules' order codes 0 .. 3 name them. Each entry
-- gives, per wire byte 5 .. 8, the byte's significance (0 = least significant).
local value_orders = {
    [0] = { 3, 2, 1, 0 },
    [1] = { 0, 1, 2, 3 },
    [2] = { 1, 0, 3, 2 },
    [3] = { 2, 3, 0, 1 },
}

local nf = {
    address = ProtoField.uint8("nerix.address", "Address", base.DEC_HEX),
    op = ProtoField.uint8("nerix.op", "Operation", base.DEC, operations),
    kind = ProtoField.uint8("nerix.kind", "Kind", base.DEC, kinds,
                            nil, "Request (sent by the recording station) or answer (received)"),
    object = ProtoField.uint8("nerix.object", "Object", base.DEC_HEX),
    property = ProtoField.uint16("nerix.property", "Property", base.HEX_DEC),
    value = ProtoField.uint32("nerix.value", "Value", base.HEX),
    value_uint = ProtoField.uint32("nerix.value_uint", "Value as unsigned integer", base.DEC),
    value_int = ProtoField.int32("nerix.value_int", "Value as signed integer", base.DEC),
    value_float = ProtoField.float("nerix.value_float", "Value as IEEE float"),
    crc = ProtoField.uint16("nerix.crc", "CRC", base.HEX),
    crc_computed = ProtoField.uint16("nerix.crc_computed", "Computed CRC", base.HEX),
    crc_ok = ProtoField.bool("nerix.crc_ok", "CRC good"),
    bytes = ProtoField.bytes("nerix.bytes", "Bytes of a frame of the wrong length"),
    request_in = ProtoField.framenum("nerix.request_in", "Request in frame", base.NONE, frametype.REQUEST),
    response_in = ProtoField.framenum("nerix.response_in", "Answer in frame", base.NONE, frametype.RESPONSE),
    response_time = ProtoField.double("nerix.response_time", "Response time (ms)",
                                      "Milliseconds from the request to its answer"),
}
nerix.fields = nf

local ne = {
    bad_crc = ProtoExpert.new("nerix.crc_bad", "Bad CRC", expert.group.CHECKSUM, expert.severity.WARN),
    bad_length = ProtoExpert.new("nerix.bad_length", "Nerix frame of the wrong length",
                                 expert.group.MALFORMED, expert.severity.ERROR),
    bad_op = ProtoExpert.new("nerix.bad_op", "Unknown operation", expert.group.PROTOCOL,
                             expert.severity.WARN),
    no_request = ProtoExpert.new("nerix.no_request", "Answer without a request before it",
                                 expert.group.SEQUENCE, expert.severity.NOTE),
}
nerix.experts = ne

-- Named as the program names the orders (a channel's byte sequence "3210" .. "2301"), by the
-- value's bytes in wire order:
-- tshark -o nerix.value_order:0123
nerix.prefs.value_order = Pref.enum("Value byte order",
    0,
    "Wire order of the 4 value bytes (3 = most significant); most modules send 3 2 1 0",
    {
        { "3210", "Most significant byte first (3 2 1 0)", 0 },
        { "0123", "Least significant byte first (0 1 2 3)", 1 },
        { "1032", "Low word first (1 0 3 2)", 2 },
        { "2301", "Bytes of each word swapped (2 3 0 1)", 3 },
    },
    false)

-- Fields of the frame dissector. They can be read only while a protocol tree is built, which
-- tshark's first pass of two (-2) without a display filter does not do; so the direction and
-- time come from pinfo, and the interface, which pinfo does not tell, is taken as the only one
-- then: in such a pass, answers on one line may be paired with requests on another line of the
-- same capture. Our own captures hold one line each.
local f_direction = Field.new("frame.packet_flags_direction")
local f_interface = Field.new("frame.interface_id")

-- The packet's direction: DIRECTION_INBOUND, DIRECTION_OUTBOUND or nil when not recorded.
local function packet_direction(pinfo)
    if pinfo.p2p_dir == P2P_DIR_SENT then
        return DIRECTION_OUTBOUND
    elseif pinfo.p2p_dir == P2P_DIR_RECV then
        return DIRECTION_INBOUND
    end
    local flags = f_direction()
    if flags and (flags.value == DIRECTION_INBOUND or flags.value == DIRECTION_OUTBOUND) then
        return flags.value
    end
    return nil
end

-- CRC-16 with the Modbus parameters: reflected polynomial 0xA001, initial value 0xFFFF.
local function crc16(tvb, offset, count)
    local crc = 0xFFFF
    for i = offset, offset + count - 1 do
        crc = bit32.bxor(crc, tvb(i, 1):uint())
        for _ = 1, 8 do
            if bit32.band(crc, 1) ~= 0 then
                crc = bit32.bxor(bit32.rshift(crc, 1), 0xA001)
            else
                crc = bit32.rshift(crc, 1)
            end
        end
    end
    return crc
end

-- The 32-bit value in the preferred order, and the single-precision float its bits make.
local function read_value(tvb)
    local order = value_orders[nerix.prefs.value_order] or value_orders[0]
    local v = 0
    for i = 0, 3 do
        v = v + tvb(5 + i, 1):uint() * 2 ^ (8 * order[i + 1])
    end
    return v, Struct.unpack(">f", Struct.pack(">I4", v))
end

-- The shortest text that reads back as the same single-precision value: 1.0, 0.1, 3.1415927.
local function format_float(f)
    if f ~= f then
        return "NaN"
    elseif f == math.huge then
        return "inf"
    elseif f == -math.huge then
        return "-inf"
    end
    local s
    for digits = 1, 9 do
        s = string.format("%." .. digits .. "g", f)
        if Struct.unpack(">f", Struct.pack(">f", tonumber(s))) == f then
            break
        end
    end
    if not s:find("[.e]") then
        s = s .. ".0"
    end
    return s
end

-- Pairing of answers with requests. Filled on each frame's first dissection (pinfo.visited false),
-- which in tshark's single pass is also the only one, and read back on later ones (the second
-- pass, a click in Wireshark), so that the result never depends on the order frames are shown in.
local last_request -- key -> { frame = number, time = seconds since the first packet }
local pairing      -- frame number -> { request_in, response_in, response_time }

local function reset_pairing()
    last_request = {}
    pairing = {}
end
reset_pairing()

function nerix.init()
    reset_pairing()
end

local function request_key(interface, address, op, object, property)
    return string.format("%d:%d:%d:%d:%d", interface, address, op, object, property)
end

-- Milliseconds between two times in seconds since the capture's first packet, rounded to the
-- nanosecond (a double keeps that exactly for captures of days), so that an answer 12.345 ms
-- after its request reads 12.345.
local function milliseconds(later, earlier)
    return math.floor((later - earlier) * 1e9 + 0.5) / 1e6
end

-- Records frame `number` in the pairing tables on its first dissection.
local function pair(number, now, is_answer, interface, address, op, object, property)
    if not is_answer then
        last_request[request_key(interface, address, op, object, property)] = { frame = number, time = now }
        pairing[number] = pairing[number] or {}
        return
    end
    -- A module answers a request to its own address; any module answers one sent to address 0.
    local request = last_request[request_key(interface, address, op, object, property)]
    local broadcast = last_request[request_key(interface, 0, op, object, property)]
    if broadcast and (not request or broadcast.frame > request.frame) then
        request = broadcast
    end
    local entry = {}
    if request then
        entry.request_in = request.frame
        entry.response_time = milliseconds(now, request.time)
        local asked = pairing[request.frame]
        if asked and not asked.response_in then
            asked.response_in = number
        end
    end
    pairing[number] = entry
end

-- Is_answer comes from the kind byte; nil (the dissector called on its own, by "Decode As") takes
-- it from the packet's direction as a master records it: sent is a request, received an answer.
local function dissect_nerix(tvb, pinfo, tree, is_answer)
    pinfo.cols.protocol:set("Nerix")
    local length = tvb:len()
    local subtree = tree:add(nerix, tvb(), "Nerix")

    if length ~= NERIX_FRAME_SIZE then
        subtree:add_proto_expert_info(ne.bad_length,
            string.format("Nerix frame of %d bytes, %d expected", length, NERIX_FRAME_SIZE))
        pinfo.cols.info:set(string.format("Malformed Nerix frame (%d bytes)", length))
        if length > 0 then
            subtree:add(nf.bytes, tvb())
        end
        return
    end

    local address = tvb(0, 1):uint()
    local op = tvb(1, 1):uint()
    local object = tvb(2, 1):uint()
    local property = tvb(3, 2):uint()
    local value, float = read_value(tvb)

    if is_answer == nil then
        local direction = packet_direction(pinfo)
        if direction == DIRECTION_OUTBOUND then
            is_answer = false
        elseif direction == DIRECTION_INBOUND then
            is_answer = true
        end
    end

    subtree:add(nf.address, tvb(0, 1))
    local op_item = subtree:add(nf.op, tvb(1, 1))
    if op > 1 then
        op_item:add_proto_expert_info(ne.bad_op, string.format("Unknown operation %d", op))
    end
    if is_answer ~= nil then
        subtree:add(nf.kind, is_answer and 1 or 0):set_generated()
    end
    subtree:add(nf.object, tvb(2, 1))
    subtree:add(nf.property, tvb(3, 2))
    local value_item = subtree:add(nf.value, tvb(5, 4), value)
    value_item:add(nf.value_uint, tvb(5, 4), value)
    value_item:add(nf.value_int, tvb(5, 4), value >= 2 ^ 31 and value - 2 ^ 32 or value)
    value_item:add(nf.value_float, tvb(5, 4), float)

    local stored = tvb(9, 2):le_uint()
    local computed = crc16(tvb, 0, 9)
    local crc_item = subtree:add(nf.crc, tvb(9, 2), stored)
    crc_item:append_text(" (low byte first)")
    local crc_ok = stored == computed
    subtree:add(nf.crc_ok, tvb(9, 2), crc_ok):set_generated()
    if not crc_ok then
        crc_item:add(nf.crc_computed, tvb(9, 2), computed):set_generated()
        crc_item:add_proto_expert_info(ne.bad_crc,
            string.format("Bad CRC 0x%04X, computed 0x%04X", stored, computed))
    end

    -- Pair by what the frame says; a damaged frame says nothing to be trusted.
    if is_answer ~= nil and crc_ok and op <= 1 then
        if not pinfo.visited then
            local interface = f_interface()
            interface = interface and interface.value or 0
            pair(pinfo.number, pinfo.rel_ts, is_answer, interface, address, op, object, property)
        end
        local entry = pairing[pinfo.number]
        if entry then
            if entry.request_in then
                subtree:add(nf.request_in, entry.request_in):set_generated()
            elseif is_answer then
                subtree:add_proto_expert_info(ne.no_request)
            end
            if entry.response_in then
                subtree:add(nf.response_in, entry.response_in):set_generated()
            end
            if entry.response_time then
                subtree:add(nf.response_time, entry.response_time):set_generated()
            end
        end
    end

    -- "Read request 0x05 obj 1 prop 0x0010", "Read answer 0x05 obj 1 prop 0x0010 = 0x3F800000 (1.0)"
    local what = operations[op] or string.format("Operation %d", op)
    if is_answer == true then
        what = what .. " answer"
    elseif is_answer == false then
        what = what .. " request"
    else
        what = what .. " frame"
    end
    local info = string.format("%s 0x%02X obj %d prop 0x%04X", what, address, object, property)
    -- A read request carries no value worth showing.
    if not (op == 0 and is_answer == false) then
        info = info .. string.format(" = 0x%08X (%s)", value, format_float(float))
    end
    if not crc_ok then
        info = info .. " [bad CRC]"
    end
    subtree:append_text(string.format(", %s", info))
    pinfo.cols.info:set(info)
end

function nerix.dissector(tvb, pinfo, tree)
    dissect_nerix(tvb, pinfo, tree)
    return tvb:len()
end

------------------------------------------------------------------------------------------------
-- The frame kind byte and the hand-over to the frame's own dissector.

local modbus_rtu = Dissector.get("mbrtu")
local data_dissector = Dissector.get("data")

function line_proto.dissector(tvb, pinfo, tree)
    local length = tvb:len()
    local header = tree:add(line_proto, tvb(0, math.min(length, 1)))
    if length < 1 then
        header:add_proto_expert_info(le.empty)
        return 0
    end
    local byte = tvb(0, 1):uint()
    local kind = bit32.band(byte, 0x7F)
    local is_answer = bit32.band(byte, FRAME_ROLE_ANSWER) ~= 0
    header:add(lf.kind, tvb(0, 1), kind)
    header:add(lf.role, tvb(0, 1), is_answer and 1 or 0)
    header:append_text(", " .. (frame_kinds[kind] or string.format("kind 0x%02X", kind)))
    local rest = length > 1 and tvb(1):tvb() or ByteArray.new():tvb("Empty frame")

    if kind == FRAME_KIND_NERIX then
        dissect_nerix(rest, pinfo, tree, is_answer)
    elseif kind == FRAME_KIND_MODBUS_RTU then
        pinfo.cols.protocol:set("Modbus RTU")
        -- Wireshark's Modbus RTU dissector tells a query from a response by the point-to-point
        -- direction; the emulator's captures have it the other way round, so the role decides.
        pinfo.p2p_dir = is_answer and P2P_DIR_RECV or P2P_DIR_SENT
        modbus_rtu:call(rest, pinfo, tree)
    else
        pinfo.cols.protocol:set(kind == FRAME_KIND_UNKNOWN and "Unknown" or "Dvv")
        if kind == FRAME_KIND_UNKNOWN then
            header:add_proto_expert_info(le.unknown_bytes)
            pinfo.cols.info:set(string.format("%d bytes that make no frame", length - 1))
        else
            header:add_proto_expert_info(le.unknown_kind, string.format("Frame kind 0x%02X", kind))
            pinfo.cols.info:set(string.format("Frame kind 0x%02X, %d bytes", kind, length - 1))
        end
        if length > 1 then
            data_dissector:call(rest, pinfo, tree)
        end
    end
    return length
end

DissectorTable.get("wtap_encap"):add(wtap_encaps.USER0, line_proto)
