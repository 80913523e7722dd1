// Linked with one layer's library whole (every object kept), so that the link fails when a
// file of the layer calls into a layer above it.
int main() { return 0; }
