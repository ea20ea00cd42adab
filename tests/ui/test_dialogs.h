#pragma once

// Templates of the toolkit tests' own dialogs (test_dialogs.rc).
#define IDD_TEST_ROUTING 900
#define IDC_TEST_EDIT 901
#define IDC_TEST_CHECK 902
