#pragma once
// The match's local header: what the files of match/ (wrestlers, rules, the computer
// opponent, controls, arena loading, camera, lights, intros and cut scenes) share
// among themselves and nowhere else. The game class's members stay in AppZEBKROX.h,
// its statics in statics/.

#include "defaultpkg/ConstantHolders.h"
#include "defaultpkg/GameLocal.h"
#include "defaultpkg/framework/Clock.h"
#include "defaultpkg/match/Wrestler.h"
