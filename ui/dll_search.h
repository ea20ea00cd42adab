#pragma once

// From now on a DLL that this process loads by name (its own LoadLibrary calls and those
// of the system's DLLs on its behalf: visual styles, the file dialogs and the shell, COM,
// the input method) comes from the system folder only, never from the program's folder,
// where a downloaded file may lie beside it. Where the system lacks
// SetDefaultDllDirectories (Windows 7 without its update), only the current folder is
// taken out of the search. True when the search was restricted to the system folder.
bool RestrictDllSearchToSystemFolder();
