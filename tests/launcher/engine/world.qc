// A server that loads a level and says which one: nothing is precached that the test
// data does not hold.

void() main = {};
void() StartFrame = {};
void() PlayerPreThink = {};
void() PlayerPostThink = {};
void() ClientKill = {};
void() ClientConnect = {};
void() PutClientInServer = {};
void() ClientDisconnect = {};
void() SetNewParms = {};
void() SetChangeParms = {};

void() worldspawn = {
    precache_model("progs/player.mdl");
    dprint("level loaded: ");
    dprint(mapname);
    dprint(" (");
    dprint(self.message);
    dprint(")\n");
    // The skill the level was spawned at, as a start line's +skill set it.
    dprint("spawned at skill ");
    dprint(ftos(cvar("skill")));
    dprint("\n");
};

void() info_player_start = {};
