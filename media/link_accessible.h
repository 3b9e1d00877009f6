#pragma once

// Screen readers meet the hyperlink control and the banner picture as links:
// named by their caption (the banner by the tooltip of the banner shown),
// described by their tooltip, with their address as value and an action that
// opens them as a click does. Installed once; further calls do nothing.
void InstallLinkAccessibility();
