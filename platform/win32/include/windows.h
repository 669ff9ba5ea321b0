// The stand-in's <windows.h>: the Win32 subset Tracewell uses, declared by us.
#pragma once

#include <windef.h>
#include <winbase.h>
#include <wingdi.h>
#include <winuser.h>
#include <libloaderapi.h>
#include <winver.h>
#include <stringapiset.h>
