#include "orders/ui/deployment_window.h"

PortRecord* g_deploymentWindow = nullptr;

// Not yet built
void DrawDeploymentWindow() {}

// Not yet built
void RefreshDeploymentWindow(int) {}
