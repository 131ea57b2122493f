// --- Runtime ---
var PLC_WS_URL = 'ws://{{PLC_HOST}}/ws/plc';
