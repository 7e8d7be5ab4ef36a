// Filled by the reader link.
