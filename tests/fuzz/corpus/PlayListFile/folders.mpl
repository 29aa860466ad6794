Music:" "
¾Ù¹ü:" "
