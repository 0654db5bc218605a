-- Reports mpv's dropped frames at its end, as reelix does with REELIX_STATS.
local vo, decoder = 0, 0
mp.observe_property("frame-drop-count", "number", function(_, v) if v then vo = v end end)
mp.observe_property("decoder-frame-drop-count", "number", function(_, v) if v then decoder = v end end)
mp.register_event("shutdown", function()
    io.stderr:write(string.format("mpv: dropped frames %d (decoder %d)\n", vo, decoder))
end)
