// The group NewPlugIn makes until the plug-in's own group factory is set: the
// bare interface with its default answers and no process types.
#pragma once

class CProcessGroupInterface;

CProcessGroupInterface* CreatePlaceholderProcessGroup();
