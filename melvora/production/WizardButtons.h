#pragma once

class AppContext;
class QBoxLayout;
class QPushButton;

// The "Hilfe" / "Abbrechen" / "Weiter" row at the foot of the make wizard
// and the windows it opens: help on the left, the other two on the right,
// "Weiter" the default button. Adds the row to `into` and hands the buttons
// back through the three pointers.
void AddWizardButtons(QBoxLayout *into, AppContext &ctx, QPushButton *&help, QPushButton *&cancel,
                      QPushButton *&next);

// Opens the program's help page in the interface language, or tells the user
// that no program could open it.
void OpenWizardHelp(AppContext &ctx);
