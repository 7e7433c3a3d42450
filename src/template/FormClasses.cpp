/*
 * Fills the class registry with the component types of the main window, whose constructor calls
 * this before it has the description read.
 */
#include "template/FormClasses.h"

#include "SetupCtrls/TBoardHighlight.h"
#include "SetupCtrls/TBoardImage.h"
#include "SetupCtrls/TRadioPanel.h"
#include "SetupCtrls/TSetupSupporter.h"
#include "SetupCtrls/TThreeJumper.h"
#include "SetupCtrls/TTwoJumper.h"
#include "platform/TClassRegistry.h"
#include "platform/TComboBox.h"
#include "platform/TLabel.h"
#include "platform/TMainMenu.h"
#include "platform/TMenuItem.h"

// Each main window built runs this again, so the same classes may be registered more than once in
// a process.
void RegisterFormClasses() {
    TClassRegistry::Register<TBoardImage>();
    TClassRegistry::Register<TBoardHighlight>();
    TClassRegistry::Register<TMainMenu>();
    TClassRegistry::Register<TMenuItem>();
    TClassRegistry::Register<TLabel>();
    TClassRegistry::Register<TComboBox>();
    TClassRegistry::Register<TSetupSupporter>();
    TClassRegistry::Register<TRadioPanel>();
    TClassRegistry::Register<TTwoJumper>();
    TClassRegistry::Register<TThreeJumper>();
}
