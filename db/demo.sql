-- A demo race day for the terminal: one user of each level, one betting house allowed every
-- game in both currencies, race 1 open with eight horses, quotas and lookup tables.
-- Loaded once, after central.sql, by scripts/demo; scripts/demo moves the day to today at
-- every start and scripts/admin plays the administration system on it.
--
-- The demo password of every user is 1234. usuarios.clave holds it enciphered under the
-- password key, as the administration system stores it: the characters U+00A6 U+00A9 U+00A3
-- U+00AD (code page 1252 codes 166, 169, 163, 173), written as their UTF-8 bytes.

INSERT INTO `configuracion`
  (`fecha`, `carrera`, `modificar`, `cab_max`, `apuesta_max_td`, `apuesta_max_tf`,
   `cupo_td_opcion`, `cupo_tf_opcion`, `cupo_pt`, `opcioncupopt`, `venta_pt`, `mensajetf`,
   `dias`, `cobroespecial`, `empresa`, `rif`, `impresion_datos`, `min_vbs`, `max_vdls`,
   `multimoneda`, `dolar_activado`, `nu_administrador`, `nu_tecnico`, `juego`,
   `vmt`, `vmp`, `vmg`, `mcobro`, `version`, `web`, `mora`, `mensaje`,
   `mostrartf`, `mostrar_pt`, `mensajeclientes`, `pantalla_td`, `pantalla_tf`,
   `por_td`, `por_tablafija`, `valor_tabladinamica`, `valor_tabladinamica2`, `valortablafija`, `valortablafija2`)
VALUES
  (CURDATE(), 1, 1, 14, 50, 50,
   1, 1, 50000, 1, 1, 'BIENVENIDOS A HIPICA VELMORA',
   5, 0, 'HIPICA VELMORA C.A.', 'J-12345678-9', 1, 1, 1000,
   1, 1, '0414-5550001', '0414-5550002', 'TABLAS DINAMICAS - TABLAS FIJAS - LOS PUESTOS',
   28006, 28006, 28006, 'SU CUENTA ESTA SUSPENDIDA, COMUNIQUESE CON COBRANZA', 28006,
   'https://example.com/velmora/descargas', 0, '',
   1, 1, 'SUERTE A TODOS', 1, 1,
   0.2000, 0.2000, 100, 10, 200, 20);

INSERT INTO `grupos`
  (`grupo`, `ch`, `ticket_cobro`, `cupoviptf`, `name_empresa`, `rif_empresa`, `direccion_empresa`,
   `tlf_empresa`, `mostrar_tf`, `mostrar_pt`, `Mostrar_td`, `mensajech`)
VALUES
  ('G1', 'HIPODROMO LA RINCONADA', 1, 0, 'INVERSIONES VELMORA C.A.', 'J-87654321-0',
   'AV. PRINCIPAL, LOCAL 3, CARACAS', '0212-5550000', 1, 1, 1, 'BIENVENIDOS');

INSERT INTO `usuarios` (`usuario`, `clave`, `grupo`, `nivel`, `nombre`, `estatus`) VALUES
  ('taquilla1',   CONVERT(UNHEX('C2A6C2A9C2A3C2AD') USING utf8mb4), 'G1', 'Taquilla',   'ANA TAQUILLERA',   'Activo'),
  ('supervisor1', CONVERT(UNHEX('C2A6C2A9C2A3C2AD') USING utf8mb4), 'G1', 'Supervisor', 'LUIS SUPERVISOR',  'Activo'),
  ('visor1',      CONVERT(UNHEX('C2A6C2A9C2A3C2AD') USING utf8mb4), 'G1', 'Visor',      'PANTALLA SALA 1',  'Activo');

INSERT INTO `monedas` (`id_moneda`, `moneda`) VALUES (1, 'BS'), (2, '$');

INSERT INTO `juegos` (`id_juego`, `juego`) VALUES
  (1, 'TABLA DINAMICA'), (2, 'TABLA FIJA'), (3, 'LOS PUESTOS');

INSERT INTO `tipo_puestos` (`id_ref`, `tipop`) VALUES
  (1, 'PUESTO 1'), (2, 'PUESTO 2'), (3, 'PUESTO 3'), (12, '1P 2N'), (22, '2P 2N'), (23, '2P 3N'),
  (33, '3P 3N'), (34, '3P 4N'), (44, '4P 4N'), (45, '4P 5N'), (55, '5P 5N'), (1120, '1P 1Y2N');

-- Race 1 of today, open; values in bolívares (plain columns) and dollars ("2" columns).
INSERT INTO `carreras`
  (`fecha`, `carrera`, `nu_caballo`, `caballo`, `valor_td`, `valor_td2`, `valor_tf`, `valor_tf2`,
   `apuesta_max_td`, `apuesta_max_td2`, `apuesta_max_tf`, `apuesta_max_tf2`, `apuesta_max_pt`, `apuesta_max_pt2`,
   `puesto`, `puesto2`)
VALUES
  (CURDATE(), 1, 1, 'RELAMPAGO NEGRO',  120, 12, 200, 20, 100, 100, 100, 100, 100000, 1000, '12', '12'),
  (CURDATE(), 1, 2, 'DAMA DE HIERRO',    80,  8, 150, 15, 100, 100, 100, 100, 100000, 1000, '22', '22'),
  (CURDATE(), 1, 3, 'EL PROFETA',        60,  6, 120, 12, 100, 100, 100, 100, 100000, 1000, '1', '1'),
  (CURDATE(), 1, 4, 'BRISA MARINA',      45,  5, 100, 10, 100, 100, 100, 100, 100000, 1000, '0,25', '0,25'),
  (CURDATE(), 1, 5, 'TORMENTA ROJA',     30,  3,  80,  8, 100, 100, 100, 100, 100000, 1000, '23', '23'),
  (CURDATE(), 1, 6, 'CAPITAN ARAGUA',    25,  3,  60,  6, 100, 100, 100, 100, 100000, 1000, '-3', '-3'),
  (CURDATE(), 1, 7, 'LUNA LLENA',        20,  2,  50,  5, 100, 100, 100, 100, 100000, 1000, '33', '33'),
  (CURDATE(), 1, 8, 'SOY EL MEJOR',      15,  2,  40,  4, 100, 100, 100, 100, 100000, 1000, '-2', '-2');

-- Quotas of G1 per horse: tables for the table games, money for Los Puestos.
INSERT INTO `venta_cupo_td` (`ch`, `id_moneda`, `cab1`, `cab2`, `cab3`, `cab4`, `cab5`, `cab6`, `cab7`, `cab8`, `cab9`,
  `cab10`, `cab11`, `cab12`, `cab13`, `cab14`, `cab15`, `cab16`, `cab17`, `cab18`) VALUES
  ('G1', 1, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500),
  ('G1', 2, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500);
INSERT INTO `venta_cupo_tf` (`ch`, `id_moneda`, `cab1`, `cab2`, `cab3`, `cab4`, `cab5`, `cab6`, `cab7`, `cab8`, `cab9`,
  `cab10`, `cab11`, `cab12`, `cab13`, `cab14`, `cab15`, `cab16`, `cab17`, `cab18`) VALUES
  ('G1', 1, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500),
  ('G1', 2, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500);
INSERT INTO `venta_cupo_pt` (`ch`, `id_moneda`, `cab1`, `cab2`, `cab3`, `cab4`, `cab5`, `cab6`, `cab7`, `cab8`, `cab9`,
  `cab10`, `cab11`, `cab12`, `cab13`, `cab14`, `cab15`, `cab16`, `cab17`, `cab18`) VALUES
  ('G1', 1, 500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000, 500000,
   500000, 500000, 500000, 500000, 500000),
  ('G1', 2, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000);
