#pragma once
// The compiled-in resources: the skin images under ":/Images/" and the
// translations under ":/translations/".

void kvInitResources();
