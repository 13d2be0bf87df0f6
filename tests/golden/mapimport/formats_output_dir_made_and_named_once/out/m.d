levels/m.bgd: \
 m.tmx
