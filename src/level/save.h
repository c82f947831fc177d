// Palmora level play's save points: what a save of the current player takes from a level in play.
// The level screen and the end of a level both save here, and the screens above save through it,
// so it sits below both.
#pragma once

// Saves the current player; false without one or when the file could not be written. During level
// play the level first puts itself into the record: a match-three level that runs unfinished is
// marked to resume (levelSaved 1, with its coins so far), anything else is not (levelSaved 0), and
// the board goes into the snapshot either way. On other screens the record is saved as it stands.
bool saveCurrentPlayer();
// Play goes on after a save marked the level unfinished: the mark comes off again, or the level
// could not be won while the game leaves it.
void resumeLevelAfterSave();
