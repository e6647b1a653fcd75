// The program's combat presenter and host: the phase's drawing, sounds and waits over the shell
// and the toolbox, its questions to the window system, the network and the automatic save.
#pragma once

class CombatPresenter;
class CombatHost;
class FirePresenter;

CombatPresenter* ShellCombatPresenter();
CombatHost* ProgramCombatHost();
// The drawing of fire, missiles, bursts and salvos on the main window.
FirePresenter& ShellFirePresenter();

// Makes the program's presenter and host the ones the rules use. Called at start by
// InstallProgramDisplay.
void InstallProgramPresenter();
