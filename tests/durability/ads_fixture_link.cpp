// The ad layer's fixture of the ads tests, built into this binary too.
#include "ads/ads_fixture.cpp"
