// Resource identifiers shared by the resource script, the program and its tests.
#pragma once

#define IDD_MAINDLG 129
#define IDD_OPTION 131
#define IDI_APP 40000

// Main dialog
#define IDC_BUTTON_SAVE 1001
#define IDC_EDIT_INPUT 1002
#define IDC_EDIT_OUTPUT 1003
#define IDC_RADIO_ENCODE 1004
#define IDC_CHECK_BINARY 1005
#define IDC_BUTTON_COPY 1007
#define IDC_BUTTON_LOAD 57681
#define IDC_BUTTON_PASTE 57682
#define IDC_BUTTON_OPTIONS 57683
#define IDC_RADIO_DECODE 57684

// Options dialog
#define IDC_SPIN_SPACE 1001
#define IDC_COMBO_NEWLINE 1002
#define IDC_EDIT_SPACE 57683
#define IDC_EDIT_CHARS 57684
