#pragma once
// Whether a versus match is in play as the menus see it: the main state
// machine is in the state "vs" and the match state says an opponent is
// matched (GameData::isVSPlay). False without a main state machine or
// without the data hub. Menu buttons that would leave the VS lobby are
// ignored then.
bool IsVersusMatchInPlay();
