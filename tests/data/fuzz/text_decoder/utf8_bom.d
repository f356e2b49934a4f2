instance A (B) {};
